#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/push/PushMessaging.h"

namespace Platform {

// The push messages of the development services server. Each posted message gets the next number
// and is kept (the newest `Capacity`), addressed to a topic or to one device's token. A device asks
// for what came after the last number it saw and may wait a while when nothing has come (a long
// poll). Numbers belong to one run of the server (`RunId`): a device that last saw another run
// gets everything this run holds. Thread-safe; `Close` wakes every waiting device.
class PushMailbox {
 public:
  static constexpr std::size_t Capacity = 100;
  static constexpr std::chrono::seconds LongestWait{30};

  PushMailbox();

  // The message's number.
  long long Post(const PushMessage& message, const std::string& topic, const std::string& token);
  // {"server": run id, "last": newest number, "messages": [{"id", "topic" or "token", "title",
  // "body", "data", "opened"}, ...]}: the messages after `after` (all of them when `runSeen` is
  // not this run), waiting up to `wait` (at most `LongestWait`) for one when there are none.
  nlohmann::json Collect(const std::string& runSeen, long long after, std::chrono::milliseconds wait);
  void Close();
  const std::string& RunId() const { return runId; }

 private:
  const std::string runId;
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<nlohmann::json> messages;
  long long last = 0;
  bool closed = false;
};

}  // namespace Platform
