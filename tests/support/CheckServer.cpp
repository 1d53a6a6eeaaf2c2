/*
 * Runs a small HTTP server on a background thread. The constructor binds a free port and remembers
 * it, and Listen starts the thread; Stop ends and joins it, and Start binds the remembered port
 * again.
 */
#include "tests/support/CheckServer.h"

#include <httplib.h>

#include <chrono>

namespace Testing {

CheckServer::CheckServer() : server(std::make_unique<httplib::Server>()) {
  // One request per connection, so a client cannot reuse an old connection after Stop.
  server->set_keep_alive_max_count(1);
  server->Get("/check", [this](const httplib::Request&, httplib::Response& response) { response.status = Status.load(); });
  server->Get("/body", [](const httplib::Request&, httplib::Response& response) { response.set_content(std::string(4096, 'x'), "text/plain"); });
  server->Get("/error", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  server->Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
  port = server->bind_to_any_port("127.0.0.1");
  Listen();
}

CheckServer::~CheckServer() { Stop(); }

void CheckServer::Stop() {
  // Makes a second Stop, or the destructor after a Stop, do nothing.
  if (!thread.joinable()) return;
  server->stop();
  thread.join();
}

bool CheckServer::Start() {
  Stop();
  if (!server->bind_to_port("127.0.0.1", port)) return false;
  Listen();
  return true;
}

void CheckServer::Listen() {
  thread = std::thread([this] { server->listen_after_bind(); });
  // Waits until the server runs, so callers can send requests at once; gives up after 1000 tries.
  for (int wait = 0; wait < 1000 && !server->is_running(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace Testing
