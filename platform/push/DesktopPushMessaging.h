#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/push/PushMessaging.h"
#include "platform/push/PushServerPoller.h"
#include "platform/storage/JsonFile.h"

namespace Platform {

// The desktop's push service. The registration token is made once per installation and kept in
// "push.json" in the data folder, with the topics the device subscribed to. Messages come from a
// JSON file ({"title": ..., "body": ..., "data": {...}}, `--push-message FILE`), read once at
// start; for `--open-from push`, as the message whose notification the user opened; and, with a
// server address (`--push-server URL`), from the development services server while the game runs
// (`PushServerPoller`): those addressed to this device's token or to a topic it subscribed to
// are handed on, each once, since "push.json" also keeps the last message number seen. Handlers
// run on the service's own thread; `FailTopics` makes subscribing fail.
class DesktopPushMessaging : public PushMessaging {
 public:
  struct Options {
    std::filesystem::path StateFile;
    std::filesystem::path MessageFile;  // empty: none
    bool OpenedFromNotification = false;
    bool FailTopics = false;
    PushServerPoller::Options Server;  // an empty address: no server
  };

  explicit DesktopPushMessaging(Options options);
  ~DesktopPushMessaging() override;

  void Start(TokenHandler onToken, MessageHandler onMessage) override;
  void SubscribeToTopic(const std::string& topic, Done done) override;
  // Waits until everything asked so far has been handled (tests).
  void Flush();

  // A message file's content; none (with a warning) when it cannot be read or has no text. The
  // file is the user's: it is only read, never moved.
  static std::optional<PushMessage> ReadMessage(const std::filesystem::path& file);

 private:
  void Enqueue(std::function<void()> work);
  void Run();
  std::string TokenOrNew();
  // The service's thread from here on.
  void StartPolling();
  void Deliver(const std::vector<PushServerPoller::Delivery>& messages, const PushServerPoller::Cursor& cursor);

  Options options;
  JsonFile state;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> work;
  bool busy = false;
  bool stopping = false;
  bool pollingEnded = false;
  std::string token;                // the service's thread
  MessageHandler onMessage;         // the service's thread
  std::unique_ptr<PushServerPoller> poller;  // made on the service's thread, under `mutex`
  std::thread worker;
};

}  // namespace Platform
