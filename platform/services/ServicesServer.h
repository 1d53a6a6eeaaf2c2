#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/PushMailbox.h"

namespace httplib {
class Server;
}

namespace Platform {

// The development services server (cpp-httplib), on 127.0.0.1 only:
//   GET  /remote-config  the remote values: the configuration file as it is at that moment (a JSON
//                        object of key: value), so an edited switch is served at once;
//   POST /events         a JSON array of queued event lines; each line is kept once by its "id"
//                        (a batch sent again after a lost answer is not counted twice) and handed
//                        to `OnEvent` as it arrives;
//   POST /push           one push message, {"title", "body", "data", "opened"} with "topic"
//                        (default "all") or "token" (one device), at most 4096 bytes; answers
//                        {"id": n};
//   GET  /push           ?after=N&server=RUN&wait=SECONDS: the messages after N (`PushMailbox`),
//                        held open up to `wait` seconds until one comes; the game's push service
//                        asks here over and over.
// `glimbio-services` runs it for people; tests run it in their own process, with `Delay` and
// `FailWith` to play a slow or failing server.
class ServicesServer {
 public:
  struct Options {
    int Port = 0;                       // 0: any free port
    std::filesystem::path ConfigFile;   // read on every GET; may be set later with SetConfig
    std::function<void(const std::string& line)> OnEvent;  // on the server's threads
    std::function<void(const std::string& message)> OnPush;  // each posted message with its "id"
  };

  explicit ServicesServer(Options options);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Binds and starts answering on its own thread; false when the port cannot be bound.
  bool Start();
  void Stop();
  int Port() const { return port; }
  std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Serves `json` instead of the configuration file.
  void SetConfig(std::string json);
  // The distinct event lines received so far, in arrival order.
  std::vector<std::string> Received() const;
  // POSTs that were refused or arrived again (counted, for tests).
  int RepeatedLines() const;

  std::atomic<int> DelayMs{0};   // each answer waits this long first
  std::atomic<int> FailWith{0};  // non-zero: every answer is this HTTP status

 private:
  std::string CurrentConfig() const;

  Options options;
  PushMailbox mailbox;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::string config;
  bool hasConfig = false;
  std::set<std::string> seenIds;
  std::vector<std::string> received;
  int repeated = 0;
};

}  // namespace Platform
