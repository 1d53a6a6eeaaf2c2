/*
 * Runs all push work as tasks on one worker thread, in the order they were queued. `Start`,
 * `SubscribeToTopic` and the poller's batches each go through `Enqueue`, and `Run` takes them one
 * by one, so the token, the message handler and the state file need no lock of their own. `mutex`
 * guards the queue, its flags and the `poller` pointer. Polling begins as the last step of
 * `Start`, and `Deliver` filters each batch by token or topic before storing how far the device
 * has read.
 */
#include "platform/push/DesktopPushMessaging.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "platform/push/PushMessageJson.h"
#include "platform/services/RandomHex.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr const char* Area = "[FCM] ";

}  // namespace

DesktopPushMessaging::DesktopPushMessaging(Options settings)
    : options(std::move(settings)), state(options.StateFile, Area) {
  // Started in the body, when every member `Run` touches has been built.
  worker = std::thread([this] { Run(); });
}

DesktopPushMessaging::~DesktopPushMessaging() {
  std::unique_ptr<PushServerPoller> ending;
  {
    std::lock_guard lock(mutex);
    pollingEnded = true;  // a Start still queued makes no poller now
    // The poller is taken out under the lock but destroyed outside it: its destructor joins a
    // thread that may be waiting for `mutex` in `Enqueue`, and holding the lock here would
    // deadlock.
    ending = std::move(poller);
  }
  ending.reset();  // a last batch it queued is still handed on before the worker stops
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void DesktopPushMessaging::Enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    work.push_back(std::move(task));
  }
  wake.notify_all();
}

void DesktopPushMessaging::Run() {
  std::unique_lock lock(mutex);
  while (true) {
    if (work.empty()) {
      busy = false;
      idle.notify_all();
      // Checked only with an empty queue, so tasks queued before the stop still run.
      if (stopping) return;
      // A wake-up without work does no harm, since the loop looks at the queue again.
      wake.wait(lock);
      continue;
    }
    busy = true;
    std::function<void()> task = std::move(work.front());
    work.pop_front();
    // The task runs unlocked, so a handler can itself call `SubscribeToTopic`, which locks `mutex`
    // to queue its work.
    lock.unlock();
    task();
    lock.lock();
  }
}

void DesktopPushMessaging::Flush() {
  std::unique_lock lock(mutex);
  // An empty queue is not enough, as the last task may still be running; `busy` covers it. Called
  // from a handler this would wait forever, because that handler's own task keeps `busy` true.
  idle.wait(lock, [this] { return work.empty() && !busy; });
}

std::string DesktopPushMessaging::TokenOrNew() {
  Json document = state.Load();
  const auto token = document.find("token");
  // A missing, empty or non-text token is replaced by a new one.
  if (token != document.end() && token->is_string() && !token->get<std::string>().empty()) return token->get<std::string>();
  document["token"] = RandomHex(64);  // 32 random bytes
  state.Save(document);
  return document["token"].get<std::string>();
}

std::optional<PushMessage> DesktopPushMessaging::ReadMessage(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so is
  // refused by `PushMessageFromJson`.
  const Json document = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  std::string error = in.is_open() ? "" : "missing";
  std::optional<PushMessage> message = in.is_open() ? PushMessageFromJson(document, error) : std::nullopt;
  if (!message) Engine::Log::Warning(std::string(Area) + "Message file " + file.string() + " not delivered: " + error);
  return message;
}

void DesktopPushMessaging::Start(TokenHandler tokenHandler, MessageHandler messageHandler) {
  Enqueue([this, tokenHandler = std::move(tokenHandler), messageHandler = std::move(messageHandler)] {
    token = TokenOrNew();
    onMessage = messageHandler;
    if (tokenHandler) tokenHandler(token);
    // Without a message handler nothing is read or polled, which is why `Deliver` can call
    // `onMessage` unchecked.
    if (!onMessage) return;
    if (options.OpenedFromNotification) {
      PushMessage opened;
      opened.NotificationOpened = true;
      onMessage(opened);
    }
    if (!options.MessageFile.empty()) {
      if (const std::optional<PushMessage> message = ReadMessage(options.MessageFile)) onMessage(*message);
    }
    StartPolling();
  });
}

void DesktopPushMessaging::StartPolling() {
  if (options.Server.Url.empty()) return;
  const Json document = state.Load();
  PushServerPoller::Cursor from;
  if (const auto seen = document.find("server_cursor"); seen != document.end() && seen->is_object()) {
    const Json server = seen->value("server", Json());
    const Json after = seen->value("after", Json());
    // Both parts must have the right type and the number must not be negative; otherwise polling
    // starts from the empty cursor.
    if (server.is_string() && after.is_number_integer() && after.get<long long>() >= 0) from = {server.get<std::string>(), after.get<long long>()};
  }
  std::lock_guard lock(mutex);
  // A second `Start` keeps the running poller and only swaps the handlers.
  if (poller || pollingEnded) return;
  // Batches go through the service's queue, after the topic subscriptions asked for before them.
  poller = std::make_unique<PushServerPoller>(options.Server, from, [this](auto messages, auto cursor) {
    Enqueue([this, messages = std::move(messages), cursor = std::move(cursor)] { Deliver(messages, cursor); });
  });
}

void DesktopPushMessaging::Deliver(const std::vector<PushServerPoller::Delivery>& messages, const PushServerPoller::Cursor& cursor) {
  Json document = state.Load();
  const Json topics = document.value("topics", Json::array());
  for (const PushServerPoller::Delivery& delivery : messages) {
    // A delivery with a token is compared with this device's token; one without needs its topic
    // among the stored subscriptions.
    const bool addressed = delivery.Token.empty() ? topics.is_array() && std::find(topics.begin(), topics.end(), delivery.Topic) != topics.end()
                                                  : delivery.Token == token;
    if (!addressed) continue;
    Engine::Log::Info(std::string(Area) + "Push message \"" + delivery.Message.Title + "\" received from the services server");
    onMessage(delivery.Message);
  }
  // Stored after the handlers ran, and also when no message was for this device, so that skipped
  // ones are not fetched again.
  document["server_cursor"] = {{"server", cursor.Server}, {"after", cursor.After}};
  state.Save(document);
}

void DesktopPushMessaging::SubscribeToTopic(const std::string& topic, Done done) {
  Enqueue([this, topic, done = std::move(done)] {
    std::string error;
    if (options.FailTopics) {
      error = "the messaging service is unavailable";
    } else {
      Json document = state.Load();
      // `[]` adds a null member when there is none, so this covers both a missing list and one of
      // the wrong type.
      if (!document["topics"].is_array()) document["topics"] = Json::array();
      if (std::find(document["topics"].begin(), document["topics"].end(), topic) == document["topics"].end()) {
        document["topics"].push_back(topic);
      }
      if (!state.Save(document)) error = "the subscription could not be stored";
    }
    if (done) done(error);
  });
}

}  // namespace Platform
