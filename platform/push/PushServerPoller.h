#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/push/PushMessaging.h"

namespace Platform {

// Fetches push messages from the development services server's push address on a thread of its
// own, over and over. Each request stays open on the server up to `Wait` until a message comes (a
// long poll), so a posted message arrives at once and an idle game holds one open request. A
// failure (no server, an HTTP error, an answer that is not the server's form) is retried after
// `FirstRetry`, doubling up to `LongestRetry`, with one warning per run of failures; a message
// that is not valid is skipped with a warning. Destroying the poller cancels the request in flight
// and joins.
class PushServerPoller {
 public:
  // Where the device stands: the server run it last heard from and the last message number seen.
  struct Cursor {
    std::string Server;
    long long After = 0;
  };
  struct Delivery {
    std::string Topic;  // empty when addressed to a token
    std::string Token;  // empty when addressed to a topic
    PushMessage Message;
  };
  struct Options {
    std::string Url;  // the server's push address, e.g. http://127.0.0.1:8085/push
    std::chrono::milliseconds Wait{25000};
    std::chrono::milliseconds FirstRetry{1000};
    std::chrono::milliseconds LongestRetry{60000};
  };
  // Called on the poller's thread with new messages, or none when only the cursor moved.
  using OnBatch = std::function<void(std::vector<Delivery> messages, Cursor cursor)>;

  PushServerPoller(Options options, Cursor from, OnBatch onBatch);
  ~PushServerPoller();
  PushServerPoller(const PushServerPoller&) = delete;
  PushServerPoller& operator=(const PushServerPoller&) = delete;

  // The messages of a server answer that come after `cursor`, and `cursor` moved past them; false
  // with `error` when the answer is not in the server's form.
  static bool ReadAnswer(const std::string& body, std::vector<Delivery>& messages, Cursor& cursor, std::string& error);

 private:
  void Run();
  std::string RequestUrl() const;
  // Sleeps on the poller's thread; false when it is stopping.
  bool Pause(std::chrono::milliseconds length);

  const Options options;
  Cursor cursor;  // the poller's thread
  const OnBatch onBatch;
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;  // last: starts after the fields it uses exist
};

}  // namespace Platform
