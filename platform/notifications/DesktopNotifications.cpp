/*
 * Keeps the planned notifications and the channels in memory, with one worker thread that posts
 * and saves them. Callers change the lists under `mutex`, raise `changes` and wake the worker.
 * `Run` posts what is due, saves while `savedChanges` differs from `changes`, then sleeps until
 * the earliest fire time or the next wake. `Initialize` starts that thread, so nothing is posted
 * or saved before it. The mutex is released while posting and writing, so callers wait for
 * neither.
 */
#include "platform/notifications/DesktopNotifications.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

constexpr const char* Area = "[Reminders] ";

Json ToJson(const LocalNotification& n) {
  return {{"channel", n.ChannelId},
          {"title", n.Title},
          {"body", n.Body},
          {"small_icon", n.SmallIcon},
          {"accent", {n.Accent.r, n.Accent.g, n.Accent.b, n.Accent.a}},
          {"intent_data", n.IntentData},
          {"auto_cancel", n.AutoCancel},
          {"fire_time", std::chrono::duration_cast<std::chrono::seconds>(n.FireTime.time_since_epoch()).count()}};
}

// Throws nlohmann::json::exception for an entry of the wrong shape.
LocalNotification FromJson(const Json& entry) {
  LocalNotification n;
  n.ChannelId = entry.at("channel").get<std::string>();
  n.Title = entry.at("title").get<std::string>();
  n.Body = entry.at("body").get<std::string>();
  // These three may be missing from an entry, unlike the fields read with `at`, which throw.
  n.SmallIcon = entry.value("small_icon", "");
  n.IntentData = entry.value("intent_data", "");
  n.AutoCancel = entry.value("auto_cancel", true);
  // An accent that is not a list of four is ignored and the default stays; four values of the
  // wrong type still throw.
  if (const auto accent = entry.find("accent"); accent != entry.end() && accent->is_array() && accent->size() == 4) {
    n.Accent = {(*accent)[0].get<float>(), (*accent)[1].get<float>(), (*accent)[2].get<float>(), (*accent)[3].get<float>()};
  }
  // Whole seconds between 1906 and 2099, well inside what the clock's time points can hold.
  const long long seconds = entry.at("fire_time").get<long long>();
  // Thrown here and caught in `PlanOf`, so one bad time costs that entry and not the whole plan.
  if (seconds < -2'000'000'000LL || seconds > 4'000'000'000LL) throw std::out_of_range("fire_time out of range");
  n.FireTime = Clock::time_point(std::chrono::seconds(seconds));
  return n;
}

std::vector<LocalNotification> PlanOf(const Json& document, const std::string& file) {
  std::vector<LocalNotification> plan;
  const auto entries = document.find("planned");
  if (entries == document.end()) return plan;
  if (!entries->is_array()) {
    Engine::Log::Warning(std::string(Area) + "\"planned\" in " + file + " is not a list; ignoring it");
    return plan;
  }
  for (const Json& entry : *entries) {
    try {
      plan.push_back(FromJson(entry));
    } catch (const std::exception& error) {
      Engine::Log::Warning(std::string(Area) + "Skipping a planned notification in " + file + ": " + error.what());
    }
  }
  // `Run` and `Initialize` rely on the earliest entry being first. The stable sort keeps entries
  // with equal times in file order.
  std::stable_sort(plan.begin(), plan.end(), [](const auto& a, const auto& b) { return a.FireTime < b.FireTime; });
  return plan;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path planFile, Poster poster, std::optional<OpenedNotification> opened)
    : file(std::move(planFile), Area), post(std::move(poster)), openedFrom(std::move(opened)) {}

DesktopNotifications::~DesktopNotifications() {
  // Without `Initialize` there is no thread to stop.
  if (!worker.joinable()) return;
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

// Called first by `Initialize`, `RegisterChannel`, `CancelAllScheduled` and `Schedule`, so a
// failing service leaves the lists as they were. `Planned`, `Channels` and `Flush` do not call it.
void DesktopNotifications::ThrowIfFailing() const {
  if (!failure.empty()) throw std::runtime_error(failure);
}

std::vector<LocalNotification> DesktopNotifications::ReadPlan(const std::filesystem::path& planFile) {
  JsonFile reader(planFile, Area);
  return PlanOf(reader.Load(), planFile.string());
}

void DesktopNotifications::Initialize() {
  ThrowIfFailing();
  // A running worker means the plan is already loaded, so a repeated call does nothing.
  if (worker.joinable()) return;
  // Read before the worker starts; from then on only the worker uses `file`, which is why it needs
  // no lock.
  const Json document = file.Load();
  std::vector<LocalNotification> plan = PlanOf(document, file.Path().string());
  const auto now = Clock::now();
  // Works because `PlanOf` sorted the list. With times 10, 20 and 30 and a clock at 20, the first
  // two count as missed.
  const auto missed = std::partition_point(plan.begin(), plan.end(), [now](const auto& n) { return n.FireTime <= now; });
  if (missed != plan.begin()) {
    Engine::Log::Info(std::string(Area) + std::to_string(missed - plan.begin()) + " notification(s) came due while the game was closed");
    plan.erase(plan.begin(), missed);
  }
  {
    std::lock_guard lock(mutex);
    // Replaces the list in memory, so `Initialize` belongs before the first `Schedule`.
    planned = std::move(plan);
    if (const auto list = document.find("channels"); list != document.end() && list->is_array()) {
      for (const Json& entry : *list) {
        if (!entry.is_object()) continue;
        channels.push_back({entry.value("id", ""), entry.value("name", ""), entry.value("description", ""), entry.value("importance", 3)});
      }
    }
  }
  worker = std::thread([this] { Run(); });
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  ThrowIfFailing();
  {
    std::lock_guard lock(mutex);
    // Channels are unique by id here: registering one again updates it in place.
    const auto same = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.Id == channel.Id; });
    if (same != channels.end()) {
      *same = channel;
    } else {
      channels.push_back(channel);
    }
    ++changes;
  }
  wake.notify_all();
}

void DesktopNotifications::CancelAllScheduled() {
  ThrowIfFailing();
  {
    std::lock_guard lock(mutex);
    planned.clear();
    ++changes;
  }
  wake.notify_all();
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
  ThrowIfFailing();
  {
    std::lock_guard lock(mutex);
    // Finds the first entry that is strictly later, which keeps the list sorted and puts equal
    // times in the order they were scheduled.
    const auto later = std::upper_bound(planned.begin(), planned.end(), notification.FireTime,
                                        [](const auto& time, const auto& n) { return time < n.FireTime; });
    planned.insert(later, notification);
    ++changes;
  }
  wake.notify_all();
}

std::vector<LocalNotification> DesktopNotifications::Planned() const {
  std::lock_guard lock(mutex);
  return planned;
}

std::vector<NotificationChannel> DesktopNotifications::Channels() const {
  std::lock_guard lock(mutex);
  return channels;
}

// Must not be called from the poster: that runs on the worker, which would then wait for a save
// only it can make.
void DesktopNotifications::Flush() {
  std::unique_lock lock(mutex);
  // Without a worker nobody would ever signal `saved`.
  if (!worker.joinable()) return;
  wake.notify_all();
  saved.wait(lock, [this] { return savedChanges == changes || stopping; });
}

void DesktopNotifications::Run() {
  std::unique_lock lock(mutex);
  while (true) {
    PostDue(lock);
    if (savedChanges != changes) SaveLocked(lock);
    // Tested after saving, so a change made before the destructor ran is written out before the
    // thread ends.
    if (stopping) break;
    // Posting and saving release the lock, so a change may have come in meanwhile. From this test
    // to the wait the lock is held, so no wake is lost.
    if (savedChanges != changes) continue;
    if (planned.empty()) {
      wake.wait(lock);
    } else {
      wake.wait_until(lock, planned.front().FireTime);
    }
  }
}

void DesktopNotifications::PostDue(std::unique_lock<std::mutex>& lock) {
  while (!planned.empty() && planned.front().FireTime <= Clock::now()) {
    // Taken off the plan before unlocking, because callers may change the list during the post and
    // the front might then be another entry.
    const LocalNotification due = std::move(planned.front());
    planned.erase(planned.begin());
    ++changes;
    lock.unlock();
    std::string error;
    // A failed post is only logged and not tried again, since the entry has already left the plan.
    // A missing poster ends up here too, with an empty error.
    if (!post || !post(due, error)) {
      Engine::Log::Info(std::string(Area) + "No notification service (" + error + "); due now: " + due.Title + " / " + due.Body);
    }
    lock.lock();
  }
}

void DesktopNotifications::SaveLocked(std::unique_lock<std::mutex>& lock) {
  // Remembers which state is being written. If `changes` goes from 5 to 6 during the write,
  // `savedChanges` becomes 5 and `Run` sees that another save is due.
  const long saving = changes;
  Json document = {{"channels", Json::array()}, {"planned", Json::array()}};
  for (const auto& c : channels) {
    document["channels"].push_back({{"id", c.Id}, {"name", c.Name}, {"description", c.Description}, {"importance", c.Importance}});
  }
  for (const auto& n : planned) document["planned"].push_back(ToJson(n));
  // `document` is a full copy by now, so the slow write needs no lock.
  lock.unlock();
  file.Save(document);
  lock.lock();
  savedChanges = saving;
  // Wakes `Flush`, which checks the counters again and keeps waiting if a newer change is still
  // unsaved.
  saved.notify_all();
}

}  // namespace Platform
