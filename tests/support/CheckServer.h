#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Testing {

// A connectivity check on 127.0.0.1 for tests, on its own thread (GET routes answer HEAD too):
//   /check    answers `Status` (204 unless a test changes it), with no content;
//   /body     200 with a body;
//   /error    500;
//   /loop     a redirect to itself, for ever.
// `Stop` closes the port, so the next request is refused; `Start` opens the same port again.
class CheckServer {
 public:
  CheckServer();
  ~CheckServer();
  CheckServer(const CheckServer&) = delete;
  CheckServer& operator=(const CheckServer&) = delete;

  std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  void Stop();
  bool Start();

  std::atomic<int> Status{204};

 private:
  void Listen();

  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::thread thread;
};

}  // namespace Testing
