/*
 * Plays the part of an online game service with a local profile and one worker thread. Sign-ins,
 * unlocks and scores become tasks that the worker runs in order once their latency has passed;
 * each changes the state under the mutex, saves the profile if something new happened, and calls
 * back after releasing the lock. The view methods read the same state under that mutex from the
 * caller's thread. Callbacks therefore run on the worker, and tasks still queued at destruction
 * are dropped without one.
 */
#include "platform/gameservices/DesktopGameServices.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr const char* Area = "[GameServices] ";
constexpr const char* PlayerName = "You";

// The service's other players, the same on every leaderboard, as a share of the board's scale.
struct SamplePlayer {
  const char* Name;
  double Share;
};
constexpr SamplePlayer SamplePlayers[] = {{"Mira", 1.0},  {"Tobias", 0.62}, {"Keiko", 0.47}, {"Arjun", 0.35}, {"Lena", 0.24},
                                          {"Omar", 0.16}, {"Sofia", 0.09},  {"Jonas", 0.05}, {"Priya", 0.02}};

// The first board has its own scale and the others share one: a share of 0.62 gives 32 points on a
// scale of 52.
long long SampleScale(std::size_t boardIndex) { return boardIndex == 0 ? 5400 : 52; }

long long UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<DesktopGameServicesConfig> DesktopGameServicesConfig::Parse(std::string_view mode) {
  DesktopGameServicesConfig config;
  if (mode == "ok") return config;
  if (mode == "unavailable") {
    config.ApplicationId.clear();
  } else if (mode == "signed-out") {
    config.SignedOut = true;
  } else if (mode == "fail-sign-in") {
    config.FailSignIn = true;
  } else if (mode == "cancel-sign-in") {
    // With no known account the silent sign-in is canceled too, so both ways of signing in fail.
    config.SignedOut = true;
    config.CancelInteractive = true;
  } else {
    return std::nullopt;
  }
  return config;
}

DesktopGameServices::DesktopGameServices(std::filesystem::path profileFile, GameServicesCatalog services,
                                         DesktopGameServicesConfig settings)
    : file(std::move(profileFile), Area), catalog(std::move(services)), config(std::move(settings)) {
  // Loading needs no lock because the worker starts only at the end of the constructor, when the
  // state is complete.
  LoadProfile();
  if (config.SignedOut) knownAccount = false;
  worker = std::thread([this] { Run(); });
}

DesktopGameServices::~DesktopGameServices() {
  {
    // Set under the mutex so that the worker cannot miss it between its check and its wait.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

// Achievement times that are not integers and score entries that are not objects are skipped one
// by one. Another value of the wrong type throws and ends the loading, and what was read before it
// stays.
void DesktopGameServices::LoadProfile() {
  const Json profile = file.Load();
  try {
    knownAccount = profile.value("signed_in", true);
    if (const auto list = profile.find("achievements"); list != profile.end() && list->is_object()) {
      for (const auto& [id, time] : list->items()) {
        if (time.is_number_integer()) unlocked[id] = time.get<long long>();
      }
    }
    if (const auto boards = profile.find("scores"); boards != profile.end() && boards->is_object()) {
      for (const auto& [id, entry] : boards->items()) {
        if (entry.is_object()) best[id] = {entry.value("best", 0LL), entry.value("time", 0LL)};
      }
    }
  } catch (const Json::exception& error) {
    Engine::Log::Warning(std::string(Area) + "Parts of the profile were unreadable and are left out: " + error.what());
  }
}

// Writes the whole profile each time. The caller holds the mutex.
void DesktopGameServices::SaveProfile() {
  Json profile = {{"player", PlayerName}, {"signed_in", knownAccount}, {"achievements", Json::object()}, {"scores", Json::object()}};
  for (const auto& [id, time] : unlocked) profile["achievements"][id] = time;
  for (const auto& [id, entry] : best) profile["scores"][id] = {{"best", entry.Score}, {"time", entry.Time}};
  file.Save(profile);
}

void DesktopGameServices::Enqueue(std::function<void()> work) {
  {
    std::lock_guard lock(mutex);
    // The due time is taken under the lock and the latency is the same for all tasks, so the queue
    // stays sorted by due time and the worker need only look at its front.
    tasks.push_back({std::chrono::steady_clock::now() + config.Latency, std::move(work)});
  }
  wake.notify_all();
}

// Holds the mutex except while waiting or running a task. Each wake-up goes back to the top and
// checks everything again, so spurious wake-ups do no harm.
void DesktopGameServices::Run() {
  std::unique_lock lock(mutex);
  while (true) {
    if (tasks.empty()) {
      busy = false;
      idle.notify_all();
      if (stopping) return;
      wake.wait(lock);
      continue;
    }
    if (stopping) {
      tasks.clear();
      continue;
    }
    if (std::chrono::steady_clock::now() < tasks.front().due) {
      wake.wait_until(lock, tasks.front().due);
      continue;
    }
    // The task leaves the queue before it runs, so this flag is what keeps `Flush` waiting until
    // it has finished.
    busy = true;
    std::function<void()> work = std::move(tasks.front().work);
    tasks.pop_front();
    // The task locks the mutex itself and its callback may queue more work, so holding the lock
    // here would deadlock.
    lock.unlock();
    work();
    lock.lock();
  }
}

// Must not be called from a request's callback: that runs on the worker while `busy` is set, so
// the wait would never end.
void DesktopGameServices::Flush() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return tasks.empty() && !busy; });
}

void DesktopGameServices::Activate() {
  if (config.ApplicationId.empty()) Engine::Log::Warning(std::string(Area) + "The game has no application id; the service stays off");
}

void DesktopGameServices::SignIn(bool interactive, std::function<void(SignInStatus)> done) {
  Enqueue([this, interactive, done = std::move(done)] {
    SignInStatus status = SignInStatus::Success;
    {
      std::lock_guard lock(mutex);
      if (config.ApplicationId.empty()) {
        status = SignInStatus::NotConfigured;
      } else if (config.FailSignIn) {
        status = SignInStatus::InternalError;
      } else if (interactive ? config.CancelInteractive : !knownAccount) {
        status = SignInStatus::Canceled;
      }
      // Each attempt replaces the session, so a failed one also ends an earlier sign-in.
      signedIn = status == SignInStatus::Success;
      if (signedIn && !knownAccount) {
        knownAccount = true;
        SaveProfile();
      }
    }
    if (done) done(status);
  });
}

void DesktopGameServices::UnlockAchievement(const std::string& id, std::function<void(bool)> done) {
  Enqueue([this, id, done = std::move(done)] {
    bool ok = false;
    {
      std::lock_guard lock(mutex);
      const bool known = std::any_of(catalog.Achievements.begin(), catalog.Achievements.end(), [&](const auto& a) { return a.Id == id; });
      ok = signedIn && known;
      // `emplace` leaves an existing entry alone, so a repeated unlock keeps its first date, saves
      // nothing and still reports success.
      if (ok && unlocked.emplace(id, UnixNow()).second) SaveProfile();
    }
    if (done) done(ok);
  });
}

void DesktopGameServices::SubmitScore(const std::string& leaderboardId, long long score, std::function<void(bool)> done) {
  Enqueue([this, leaderboardId, score, done = std::move(done)] {
    bool ok = false;
    {
      std::lock_guard lock(mutex);
      const bool known =
          std::any_of(catalog.Leaderboards.begin(), catalog.Leaderboards.end(), [&](const auto& b) { return b.Id == leaderboardId; });
      ok = signedIn && known && score > 0;
      // A missing entry is created with score 0, which any accepted score beats. A score that is
      // not higher reports success but changes nothing.
      if (ok && score > best[leaderboardId].Score) {
        best[leaderboardId] = {score, UnixNow()};
        SaveProfile();
      }
    }
    if (done) done(ok);
  });
}

bool DesktopGameServices::IsSignedIn() const {
  std::lock_guard lock(mutex);
  return signedIn;
}

std::vector<AchievementView> DesktopGameServices::Achievements() const {
  std::lock_guard lock(mutex);
  std::vector<AchievementView> views;
  for (const auto& achievement : catalog.Achievements) {
    AchievementView view{achievement.Name, achievement.Description, std::nullopt};
    if (const auto found = unlocked.find(achievement.Id); found != unlocked.end()) {
      // The clamp keeps a damaged time from overflowing the clock: 4,000,000,000 seconds still fit
      // in 64 bits when counted in nanoseconds.
      view.UnlockedAt = std::chrono::system_clock::time_point(std::chrono::seconds(std::clamp(found->second, 0LL, 4'000'000'000LL)));
    }
    views.push_back(std::move(view));
  }
  return views;
}

std::vector<LeaderboardView> DesktopGameServices::Leaderboards(std::size_t topCount) const {
  std::lock_guard lock(mutex);
  std::vector<LeaderboardView> views;
  for (std::size_t b = 0; b < catalog.Leaderboards.size(); ++b) {
    std::vector<LeaderboardView::Entry> entries;
    for (const SamplePlayer& sample : SamplePlayers) {
      entries.push_back({0, sample.Name, std::max(1LL, static_cast<long long>(sample.Share * static_cast<double>(SampleScale(b)))), false});
    }
    const auto mine = best.find(catalog.Leaderboards[b].Id);
    const long long playerBest = mine != best.end() ? mine->second.Score : 0;
    // The player is added last, so the stable sort puts them below an equal sample: 52 points on
    // the second board give rank 2, behind Mira's 52.
    if (playerBest > 0) entries.push_back({0, PlayerName, playerBest, true});
    // On a tie the one who got there first stays above.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.Score > y.Score; });
    LeaderboardView view{catalog.Leaderboards[b].Name, {}, 0, playerBest};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i].Rank = static_cast<int>(i) + 1;
      // The rank comes from the full list, so it can lie beyond `Top`: with 1 point on the second
      // board the player is 10th, though only `topCount` rows are returned.
      if (entries[i].IsPlayer) view.PlayerRank = entries[i].Rank;
      if (i < topCount) view.Top.push_back(entries[i]);
    }
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace Platform
