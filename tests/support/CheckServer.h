#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace Testing {

// A connectivity check on 127.0.0.1 for tests, on its own thread (GET routes answer HEAD too):
//   /check    answers `Status` (204 unless a test changes it), with no content;
//   /body     200 with a body;
//   /error    500;
//   /loop     a redirect to itself, for ever.
// `Stop` closes the port, so the next request is refused; `Start` opens the same port again.
class CheckServer {
 public:
  CheckServer() {
    server.set_keep_alive_max_count(1);
    server.Get("/check", [this](const httplib::Request&, httplib::Response& response) { response.status = Status.load(); });
    server.Get("/body", [](const httplib::Request&, httplib::Response& response) { response.set_content(std::string(4096, 'x'), "text/plain"); });
    server.Get("/error", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    port = server.bind_to_any_port("127.0.0.1");
    Listen();
  }
  ~CheckServer() { Stop(); }
  CheckServer(const CheckServer&) = delete;
  CheckServer& operator=(const CheckServer&) = delete;

  std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  void Stop() {
    if (!thread.joinable()) return;
    server.stop();
    thread.join();
  }
  bool Start() {
    Stop();
    if (!server.bind_to_port("127.0.0.1", port)) return false;
    Listen();
    return true;
  }

  std::atomic<int> Status{204};

 private:
  void Listen() {
    thread = std::thread([this] { server.listen_after_bind(); });
    for (int wait = 0; wait < 1000 && !server.is_running(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

}  // namespace Testing
