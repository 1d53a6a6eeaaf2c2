#include "platform/push/DesktopPushMessaging.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr const char* Area = "[FCM] ";

// 32 random bytes in hex, from the system's entropy source.
std::string NewToken() {
  std::random_device entropy;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 64; ++i) token += Hex[entropy() % 16];
  return token;
}

}  // namespace

DesktopPushMessaging::DesktopPushMessaging(Options settings)
    : options(std::move(settings)), state(options.StateFile, Area) {
  worker = std::thread([this] { Run(); });
}

DesktopPushMessaging::~DesktopPushMessaging() {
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
      if (stopping) return;
      wake.wait(lock);
      continue;
    }
    busy = true;
    std::function<void()> task = std::move(work.front());
    work.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

void DesktopPushMessaging::Flush() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return work.empty() && !busy; });
}

std::string DesktopPushMessaging::TokenOrNew() {
  Json document = state.Load();
  const auto token = document.find("token");
  if (token != document.end() && token->is_string() && !token->get<std::string>().empty()) return token->get<std::string>();
  document["token"] = NewToken();
  state.Save(document);
  return document["token"].get<std::string>();
}

std::optional<PushMessage> DesktopPushMessaging::ReadMessage(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const Json document = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!in.is_open() || !document.is_object()) {
    Engine::Log::Warning(std::string(Area) + "Message file " + file.string() + " is missing or not a JSON object");
    return std::nullopt;
  }
  PushMessage message;
  try {
    message.Title = document.value("title", "");
    message.Body = document.value("body", "");
    if (const auto data = document.find("data"); data != document.end() && data->is_object()) {
      for (const auto& [key, value] : data->items()) message.Data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  } catch (const Json::exception& error) {
    Engine::Log::Warning(std::string(Area) + "Message file " + file.string() + " unreadable: " + error.what());
    return std::nullopt;
  }
  if (message.Title.empty() && message.Body.empty()) {
    Engine::Log::Warning(std::string(Area) + "Message file " + file.string() + " has no title or body");
    return std::nullopt;
  }
  return message;
}

void DesktopPushMessaging::Start(TokenHandler onToken, MessageHandler onMessage) {
  Enqueue([this, onToken = std::move(onToken), onMessage = std::move(onMessage)] {
    const std::string token = TokenOrNew();
    if (onToken) onToken(token);
    if (!onMessage) return;
    if (options.OpenedFromNotification) {
      PushMessage opened;
      opened.NotificationOpened = true;
      onMessage(opened);
    }
    if (!options.MessageFile.empty()) {
      if (const std::optional<PushMessage> message = ReadMessage(options.MessageFile)) onMessage(*message);
    }
  });
}

void DesktopPushMessaging::SubscribeToTopic(const std::string& topic, Done done) {
  Enqueue([this, topic, done = std::move(done)] {
    std::string error;
    if (options.FailTopics) {
      error = "the messaging service is unavailable";
    } else {
      Json document = state.Load();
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
