/*
 * Keeps a bounded queue of numbered JSON messages: posting threads append, and collecting threads
 * sleep on a condition variable until a newer number or closing wakes them. One mutex guards the
 * queue, the counter and the closed flag; the run id is const and is read without it.
 */
#include "platform/services/PushMailbox.h"

#include <algorithm>

#include "platform/push/PushMessageJson.h"
#include "platform/services/RandomHex.h"

namespace Platform {
PushMailbox::PushMailbox() : runId(RandomHex(16)) {}

long long PushMailbox::Post(const PushMessage& message, const std::string& topic, const std::string& token) {
  nlohmann::json stored = PushMessageToJson(message);
  long long id = 0;
  {
    std::lock_guard lock(mutex);
    id = ++last;
    stored["id"] = id;
    if (token.empty()) {
      stored["topic"] = topic;
    } else {
      stored["token"] = token;
    }
    messages.push_back(std::move(stored));
    // Message 101 pushes out message 1, so a collector asking after 0 then gets 2 to 101.
    if (messages.size() > Capacity) messages.pop_front();
  }
  posted.notify_all();
  return id;
}

nlohmann::json PushMailbox::Collect(const std::string& runSeen, long long after, std::chrono::milliseconds wait) {
  if (runSeen != runId) after = 0;
  std::unique_lock lock(mutex);
  // The condition is tested before sleeping, so waiting messages or a closed mailbox answer at
  // once.
  posted.wait_for(lock, std::min<std::chrono::milliseconds>(wait, LongestWait), [&] { return closed || last > after; });
  nlohmann::json answer = {{"server", runId}, {"last", last}, {"messages", nlohmann::json::array()}};
  for (const nlohmann::json& message : messages) {
    if (message["id"].get<long long>() > after) answer["messages"].push_back(message);
  }
  return answer;
}

void PushMailbox::Close() {
  {
    std::lock_guard lock(mutex);
    closed = true;
  }
  posted.notify_all();
}

}  // namespace Platform
