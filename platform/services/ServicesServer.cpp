/*
 * Connects the routes of a loopback HTTP server to a configuration text, an event log without
 * duplicates and a mailbox of push messages. The constructor registers the handlers, Start binds
 * the port and runs the listener on a thread, and Stop, also called by the destructor, ends both.
 * Handlers run on the HTTP library's threads, so one mutex guards the configuration and event
 * state, the test knobs are atomic, and the mailbox does its own locking.
 */
#include "platform/services/ServicesServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "platform/push/PushMessageJson.h"

namespace Platform {
namespace {

constexpr std::size_t MaxUploadBytes = 8 * 1024 * 1024;
constexpr std::size_t MaxPushBytes = 4096;

void Refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(why + "\n", "text/plain");
}

// A whole number of at least 0 from a query parameter; `fallback` when absent, none when malformed.
std::optional<long long> Count(const httplib::Request& request, const char* name, long long fallback) {
  if (!request.has_param(name)) return fallback;
  const std::string text = request.get_param_value(name);
  long long value = 0;
  // from_chars stops at the first character it cannot use, so comparing the end refuses "12x".
  // Empty text and numbers too large for long long come back as errors.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

ServicesServer::ServicesServer(Options o) : options(std::move(o)), server(std::make_unique<httplib::Server>()) {
  server->set_payload_max_length(MaxUploadBytes);
  // Every answer first honours the test knobs: a slow server, a failing one.
  server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
    if (const int delay = DelayMs.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (const int status = FailWith.load(); status != 0) {
      response.status = status;
      response.set_content("failing on purpose\n", "text/plain");
      // Handled ends the request before its route runs, so a batch sent while failing is not
      // recorded and its ids still count as new when it is sent again.
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server->Get("/remote-config", [this](const httplib::Request&, httplib::Response& response) {
    std::string text = CurrentConfig();
    // Empty text stands for no configuration, whether the file gave nothing or SetConfig was given
    // an empty text.
    if (text.empty()) {
      response.status = 404;
      response.set_content("no remote configuration\n", "text/plain");
      return;
    }
    response.set_content(text, "application/json");
  });
  server->Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
    // Ordered, so the lines keep their parameters in the order the game sent them.
    const nlohmann::ordered_json batch = nlohmann::ordered_json::parse(request.body, nullptr, false);
    // Text that does not parse yields a discarded value, which is not an array, so it is refused
    // here too.
    if (!batch.is_array()) {
      response.status = 400;
      response.set_content("expected a JSON array of events\n", "text/plain");
      return;
    }
    std::vector<std::string> fresh;
    {
      std::lock_guard lock(mutex);
      for (const nlohmann::ordered_json& line : batch) {
        if (!line.is_object() || !line.contains("id") || !line["id"].is_string()) continue;
        // insert reports false for an id already in the set: ids a, b, a give two fresh lines and
        // add one to repeated.
        if (!seenIds.insert(line["id"].get<std::string>()).second) {
          ++repeated;
          continue;
        }
        fresh.push_back(line.dump());
        received.push_back(fresh.back());
      }
    }
    // Called after the lock is released, so that OnEvent can call Received or RepeatedLines
    // without deadlocking on the mutex.
    if (options.OnEvent) {
      for (const std::string& line : fresh) options.OnEvent(line);
    }
    // Counts every element of the batch, repeated and skipped ones included: five lines with two
    // repeats answer 5.
    response.set_content(nlohmann::json{{"accepted", batch.size()}}.dump(), "application/json");
  });
  server->Post("/push", [this](const httplib::Request& request, httplib::Response& response) {
    if (request.body.size() > MaxPushBytes) return Refuse(response, 413, "a push message is at most 4096 bytes");
    const nlohmann::json document = nlohmann::json::parse(request.body, nullptr, false);
    std::string error;
    const std::optional<PushMessage> message = PushMessageFromJson(document, error);
    if (!message) return Refuse(response, 400, "not a push message: " + error);
    // value throws on anything but an object, so these two lines rely on PushMessageFromJson
    // having refused other documents.
    const nlohmann::json topic = document.value("topic", nlohmann::json("all"));
    const nlohmann::json token = document.value("token", nlohmann::json(""));
    if (!topic.is_string() || topic.get<std::string>().empty() || !token.is_string()) {
      return Refuse(response, 400, "not a push message: topic and token must be texts");
    }
    // A non-empty token wins: Post then stores the token and drops the topic, even one given in
    // the request.
    const long long id = mailbox.Post(*message, topic.get<std::string>(), token.get<std::string>());
    if (options.OnPush) {
      nlohmann::json shown = document;
      shown["id"] = id;
      options.OnPush(shown.dump());
    }
    response.set_content(nlohmann::json{{"id", id}}.dump(), "application/json");
  });
  server->Get("/push", [this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<long long> after = Count(request, "after", 0);
    const std::optional<long long> wait = Count(request, "wait", 0);
    if (!after || !wait) return Refuse(response, 400, "after and wait must be whole numbers");
    // Limited while still in seconds, because Collect takes milliseconds and a huge count would
    // overflow in the conversion. A wait of 90 becomes 30.
    const std::chrono::seconds waitFor(std::min<long long>(*wait, PushMailbox::LongestWait.count()));
    // Without a server parameter the run does not match, so Collect ignores the after number and
    // returns all it holds. The handler's thread stays occupied while Collect waits.
    response.set_content(mailbox.Collect(request.get_param_value("server"), *after, waitFor).dump(), "application/json");
  });
}

ServicesServer::~ServicesServer() { Stop(); }

bool ServicesServer::Start() {
  // Binding happens here rather than on the thread, so that a failure can be returned and the port
  // is known before Start ends.
  port = options.Port == 0 ? server->bind_to_any_port("127.0.0.1")
                           : (server->bind_to_port("127.0.0.1", options.Port) ? options.Port : -1);
  if (port <= 0) return false;
  thread = std::thread([this] { server->listen_after_bind(); });
  // Answering as soon as Start returns; bounded, listen_after_bind sets this almost at once.
  for (int wait = 0; wait < 1000 && !server->is_running(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Does nothing without a running thread, so the destructor may follow an explicit Stop. The
// mailbox is closed first because the join waits for handlers in progress, and one could otherwise
// sleep in Collect for up to 30 seconds.
void ServicesServer::Stop() {
  if (!thread.joinable()) return;
  mailbox.Close();  // the push requests held open answer now
  server->stop();
  thread.join();
}

void ServicesServer::SetConfig(std::string json) {
  std::lock_guard lock(mutex);
  config = std::move(json);
  hasConfig = true;
}

std::string ServicesServer::CurrentConfig() const {
  {
    std::lock_guard lock(mutex);
    // A flag rather than a test for emptiness, so an empty text set on purpose still replaces the
    // file. The file is read after the lock is released, so slow disk access does not hold up
    // event handlers.
    if (hasConfig) return config;
  }
  std::string error;
  return Engine::DurableFile::Read(options.ConfigFile, 1 << 20, error).value_or("");
}

std::vector<std::string> ServicesServer::Received() const {
  // The copy is made under the lock, so the caller's list does not change as more events arrive.
  std::lock_guard lock(mutex);
  return received;
}

int ServicesServer::RepeatedLines() const {
  std::lock_guard lock(mutex);
  return repeated;
}

}  // namespace Platform
