/*
 * Polls a server for push messages on its own thread, keeping a cursor of server run and last
 * number seen. `Run` puts the cursor into the request address, lets `ReadAnswer` pick out the
 * newer messages and advance a copy of the cursor, then passes both to `onBatch` before asking
 * again. Failures leave the cursor alone and lengthen the pause. The destructor sets `stopping`,
 * which both the request and `Pause` watch, and then joins.
 */
#include "platform/push/PushServerPoller.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/push/PushMessageJson.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr const char* Area = "[FCM] ";
// An empty answer sooner than this after its request means a server that does not hold requests
// open; the next request then waits the rest of it.
constexpr std::chrono::milliseconds ShortestRound{1000};
// Beyond the server's own wait, for the answer to travel.
constexpr std::chrono::milliseconds AnswerMargin{10000};

// A message number: a whole number from 1 up, as the server counts.
bool ReadNumber(const Json& value, long long& number) {
  if (!value.is_number_integer()) return false;
  // Values above LLONG_MAX are refused before the conversion, which could not hold them. Zero
  // passes, so a `last` of 0 is accepted.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) return false;
  number = value.get<long long>();
  return number >= 0;
}

// The server's run id goes back into the address: letters, digits, '-' and '_' only.
bool IsRunId(const std::string& text) {
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

}  // namespace

// A stored cursor the server could not have given (a damaged file) starts afresh.
PushServerPoller::PushServerPoller(Options settings, Cursor from, OnBatch handler)
    : options(std::move(settings)),
      cursor(IsRunId(from.Server) && from.After >= 0 ? std::move(from) : Cursor{}),
      onBatch(std::move(handler)),
      thread([this] { Run(); }) {}

PushServerPoller::~PushServerPoller() {
  {
    std::lock_guard lock(mutex);
    // The flag is atomic for the request's sake, yet set under the mutex: otherwise the notify
    // could fall between the check in `Pause` and its sleep, and the join would last as long as
    // the pause.
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

bool PushServerPoller::Pause(std::chrono::milliseconds length) {
  std::unique_lock lock(mutex);
  // A zero or negative length returns at once.
  return !wake.wait_for(lock, length, [this] { return stopping.load(); });
}

std::string PushServerPoller::RequestUrl() const {
  // Whole seconds, rounded down. With cursor {"a1", 7} and a wait of 25000 ms the query is
  // after=7&server=a1&wait=25.
  const long long waitSeconds = std::chrono::duration_cast<std::chrono::seconds>(options.Wait).count();
  return options.Url + (options.Url.find('?') == std::string::npos ? "?" : "&") + "after=" + std::to_string(cursor.After) +
         "&server=" + cursor.Server + "&wait=" + std::to_string(waitSeconds);
}

bool PushServerPoller::ReadAnswer(const std::string& body, std::vector<Delivery>& messages, Cursor& at, std::string& error) {
  const Json answer = Json::parse(body, nullptr, false);
  long long last = 0;
  // The order matters: `[]` on a constant JSON value needs the member to exist, so `contains`
  // comes first each time.
  if (!answer.is_object() || !answer.contains("server") || !answer["server"].is_string() || !IsRunId(answer["server"].get<std::string>()) ||
      !answer.contains("last") || !ReadNumber(answer["last"], last) || !answer.contains("messages") || !answer["messages"].is_array()) {
    error = "the answer is not a list of push messages";
    return false;
  }
  const std::string server = answer["server"].get<std::string>();
  // Another run of the server numbers from 1 again: everything it holds is new here.
  const long long seen = server == at.Server ? at.After : 0;
  // With cursor {"a1", 5} and an answer from "a1" with last 8 and ids 5, 6 and 8, the messages 6
  // and 8 are taken and the cursor becomes {"a1", 8}. From run "b2" all three would be taken.
  long long newest = std::max(seen, last);
  for (const Json& item : answer["messages"]) {
    long long id = 0;
    std::string why;
    const Json topic = item.is_object() ? item.value("topic", Json("")) : Json();
    const Json token = item.is_object() ? item.value("token", Json("")) : Json();
    std::optional<PushMessage> message;
    if (!item.is_object() || !item.contains("id") || !ReadNumber(item["id"], id)) {
      why = "it has no number";
    } else if (id <= seen) {
      // `seen` stays fixed during the loop, so the items may come in any order.
      continue;  // seen before
    } else if (!topic.is_string() || !token.is_string() || (topic.get<std::string>().empty() == token.get<std::string>().empty())) {
      why = "it names neither one topic nor one device";
    } else {
      message = PushMessageFromJson(item, why);
    }
    // Raised for refused messages too, so a bad one is not fetched and warned about again. An item
    // without a valid number cannot raise it.
    newest = std::max(newest, id);
    if (!message) {
      Engine::Log::Warning(std::string(Area) + "A push message from the services server was skipped: " + why);
      continue;
    }
    messages.push_back({topic.get<std::string>(), token.get<std::string>(), std::move(*message)});
  }
  at = {server, newest};
  return true;
}

void PushServerPoller::Run() {
  std::chrono::milliseconds retry = options.FirstRetry;
  bool failing = false;
  while (!stopping) {
    const auto startedAt = std::chrono::steady_clock::now();
    const HttpClient::Response response = HttpClient::Get(RequestUrl(), options.Wait + AnswerMargin, &stopping);
    // A cancelled request ends here and is not logged as a failure.
    if (stopping) return;
    std::vector<Delivery> messages;
    // `ReadAnswer` works on a copy, and the real cursor moves only when the answer was good.
    Cursor next = cursor;
    std::string error = response.Error;
    if (response.Ok) ReadAnswer(response.Body, messages, next, error);
    if (!error.empty()) {
      if (!failing) Engine::Log::Warning(std::string(Area) + "Push messages from " + options.Url + " failed: " + error + "; retrying");
      failing = true;
      if (!Pause(retry)) return;
      // With the default options the pauses are 1, 2, 4, 8, 16, 32 and then 60 seconds, until a
      // good answer resets them.
      retry = std::min(retry * 2, options.LongestRetry);
      continue;
    }
    if (failing) Engine::Log::Info(std::string(Area) + "Push messages from " + options.Url + " arrive again");
    failing = false;
    retry = options.FirstRetry;
    const bool moved = next.Server != cursor.Server || next.After != cursor.After;
    cursor = next;
    const bool empty = messages.empty();
    // A moved cursor is reported even without messages, so that the receiver can store it.
    if (!empty || moved) onBatch(std::move(messages), cursor);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt);
    // An empty answer after 200 ms waits another 800 ms; one that took longer than a second gives
    // a negative length and no wait. After messages the next request goes out directly.
    if (empty && !Pause(ShortestRound - took)) return;
  }
}

}  // namespace Platform
