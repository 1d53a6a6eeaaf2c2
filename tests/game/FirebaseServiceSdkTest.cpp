/*
 * Drives the static FirebaseService through a fake SDK and checks what reaches the fake (events,
 * user properties, crash keys, fetch settings) and which log lines come out. The service state is
 * shared by the whole process, so the fixture resets it and empties the main-thread queue on both
 * sides of a test. SDK continuations run when that queue is drained, which lets a test stop
 * between two steps of a start or a fetch. A successful start has to come first, because until
 * then events and properties are dropped and a fetch returns already finished.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FakeServiceSdk.h"
#include "LogCapture.h"
#include "Services/FirebaseService.h"
#include "engine/core/MainThreadQueue.h"

namespace {

using Platform::EventParameter;
using Services::FirebaseService;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// One parameter as "name=value" (texts quoted, reals with a trailing 'r'), so an event compares
// as a short list of strings.
std::string Show(const EventParameter& parameter) {
  // The last branch takes whatever is neither text nor integer as a double, and std::get throws on
  // another type, so a new value type needs its own branch. std::to_string prints six decimals:
  // 1.25 shows as 1.250000r.
  if (const auto* text = std::get_if<std::string>(&parameter.Value)) return parameter.Name + "=\"" + *text + '"';
  if (const auto* integer = std::get_if<std::int64_t>(&parameter.Value)) return parameter.Name + '=' + std::to_string(*integer);
  return parameter.Name + '=' + std::to_string(std::get<double>(parameter.Value)) + 'r';
}

// The name comes first and the parameters follow in the order they were sent, so a comparison also
// pins their order.
std::vector<std::string> Show(const FakeServiceSdk::Event& event) {
  std::vector<std::string> shown{event.Name};
  for (const EventParameter& parameter : event.Parameters) shown.push_back(Show(parameter));
  return shown;
}

class FirebaseServiceSdkTest : public testing::Test {
 protected:
  // Member initialisers run before this body, so Sdk already exists although it is declared last.
  // Clearing the queue keeps work left by an earlier test out of the first Drain.
  FirebaseServiceSdkTest() {
    FirebaseService::ResetForTests();
    Engine::MainThreadQueue::Clear();
    FirebaseService::InstallSdk(Sdk);
  }
  ~FirebaseServiceSdkTest() override {
    FirebaseService::ResetForTests();
    Engine::MainThreadQueue::Clear();
  }

  // A single drain finishes a start when the fake answers at once. Result is read only after
  // IsDone, thanks to the short circuit.
  bool Start() {
    const auto task = FirebaseService::InitializeAsync();
    Engine::MainThreadQueue::Drain();
    return task.IsDone() && task.Result();
  }
  // Drains until the fetch has gone through all of its steps.
  bool Fetch() {
    // True means finished, not successful: a fetch that fails still returns true here. The limit
    // of four drains makes a stuck fetch fail the test instead of looping forever.
    const auto task = FirebaseService::FetchRemoteConfigAsync();
    for (int step = 0; step < 4 && !task.IsDone(); ++step) Engine::MainThreadQueue::Drain();
    return task.IsDone();
  }
  // With no events this gives an empty list, which fails a comparison cleanly; back() on an empty
  // vector would be undefined behaviour.
  std::vector<std::string> LastEvent() const { return Sdk->Events.empty() ? std::vector<std::string>{} : Show(Sdk->Events.back()); }

  std::shared_ptr<FakeServiceSdk> Sdk = std::make_shared<FakeServiceSdk>();
};

TEST_F(FirebaseServiceSdkTest, StartCompletesOnTheMainThreadAndSwitchesCollectionOn) {
  FirebaseService::SetAppVersion("1.4.2");
  const auto task = FirebaseService::InitializeAsync();
  EXPECT_FALSE(task.IsDone());
  EXPECT_FALSE(FirebaseService::IsReady());

  Engine::MainThreadQueue::Drain();
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.Result());
  EXPECT_TRUE(FirebaseService::IsReady());
  EXPECT_TRUE(Sdk->AnalyticsEnabled);
  EXPECT_TRUE(Sdk->CrashEnabled);
  // The version given before the start arrives as the crash key "build".
  EXPECT_THAT(Sdk->CrashKeys, ElementsAre(Pair("build", "1.4.2")));

  // A second start neither restarts the SDK nor waits.
  const auto again = FirebaseService::InitializeAsync();
  EXPECT_TRUE(again.IsDone());
  EXPECT_TRUE(again.Result());
  EXPECT_EQ(1u, Sdk->CrashKeys.size());
}

TEST_F(FirebaseServiceSdkTest, UnavailableStartsWarnTheirReasonOnce) {
  struct Case {
    Platform::TaskOutcome Outcome;
    Platform::DependencyStatus Status;
    const char* Warning;
  };
  // The faulted and cancelled cases carry the status Available, so they show that the task outcome
  // is judged before the status. Only a completed check reports the status name as its reason.
  const Case cases[] = {
      {Platform::TaskOutcome::Done(), Platform::DependencyStatus::UnavailableUpdaterequired,
       "[Firebase] Not available: UnavailableUpdaterequired"},
      {Platform::TaskOutcome::Fault("play services missing"), Platform::DependencyStatus::Available,
       "[Firebase] Not available: play services missing"},
      {Platform::TaskOutcome::Cancel(), Platform::DependencyStatus::Available, "[Firebase] Not available: cancelled"},
  };
  for (const Case& c : cases) {
    FirebaseService::ResetForTests();
    // A fresh fake for each case keeps earlier recordings out of the emptiness checks. It replaces
    // the fixture's member, so the checks below look at the fake that is installed.
    Sdk = std::make_shared<FakeServiceSdk>();
    Sdk->DependencyOutcome = c.Outcome;
    Sdk->Dependencies = c.Status;
    FirebaseService::InstallSdk(Sdk);
    LogCapture log;
    EXPECT_FALSE(Start());
    EXPECT_FALSE(FirebaseService::IsReady());
    // ElementsAre wants exactly one line, so a repeated warning fails here too.
    EXPECT_THAT(log.Warnings(), ElementsAre(c.Warning));
    // Not ready: nothing is fetched, logged or set.
    EXPECT_TRUE(FirebaseService::FetchRemoteConfigAsync().IsDone());
    FirebaseService::LogEvent("loading_start");
    FirebaseService::SetUserProperty("music", "on");
    EXPECT_THAT(Sdk->Events, IsEmpty());
    EXPECT_THAT(Sdk->UserProperties, IsEmpty());
    EXPECT_FALSE(Sdk->AnalyticsEnabled);
  }
}

TEST_F(FirebaseServiceSdkTest, WithoutAnSdkNothingIsReadyAndEverythingIsDefault) {
  FirebaseService::InstallSdk(nullptr);
  LogCapture log;
  // No drain is needed: without an SDK there is nothing to wait for, and the task comes back
  // finished with false.
  const auto task = FirebaseService::InitializeAsync();
  EXPECT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result());
  EXPECT_THAT(log.Warnings(), ElementsAre("[Firebase] Not available: UnavailableMissing"));
  EXPECT_TRUE(FirebaseService::FetchRemoteConfigAsync().IsDone());
  EXPECT_EQ(74, FirebaseService::GetInt(FirebaseService::KeyBotCount, 74));
  FirebaseService::LogScreenView("menu");  // dropped, no crash
}

TEST_F(FirebaseServiceSdkTest, EventsBeforeReadinessAreLostNotQueued) {
  FirebaseService::LogEvent("early");
  ASSERT_TRUE(Start());
  FirebaseService::LogEvent("late");
  ASSERT_EQ(1u, Sdk->Events.size());
  EXPECT_EQ("late", Sdk->Events[0].Name);
}

TEST_F(FirebaseServiceSdkTest, FetchActivatesServerValuesAndNeverHandsOutDefaults) {
  // bot_count is in both maps with different values, so reading 90 proves that the server value
  // wins over the in-app 10. kill_feed exists only as a default.
  Sdk->Served = {{"bot_count", "90"}, {"app_open_ad", "false"}};
  Sdk->Defaults = {{"kill_feed", "false"}, {"bot_count", "10"}};
  ASSERT_TRUE(Start());
  EXPECT_FALSE(FirebaseService::RemoteConfigReady());
  LogCapture log;
  ASSERT_TRUE(Fetch());

  EXPECT_EQ(10000, Sdk->FetchTimeoutMs);
  EXPECT_EQ(0, Sdk->MinimumIntervalMs);
  EXPECT_TRUE(FirebaseService::RemoteConfigReady());
  // The served text "90" has one piece, so it replaces the first number and the second stays at
  // the caller's 74.
  EXPECT_THAT(FirebaseService::GetInts(FirebaseService::KeyBotCount, {74, 74}), ElementsAre(90, 74));
  EXPECT_FALSE(FirebaseService::GetBool(FirebaseService::KeyAppOpenAd, true));
  EXPECT_TRUE(FirebaseService::GetBool(FirebaseService::KeyKillFeed, true));  // only an in-app default
  EXPECT_THAT(log.Warnings(), IsEmpty());
  EXPECT_THAT(log.Infos(), ElementsAre("[Firebase] Remote Config fetch: Success, app_open_ad=false (RemoteValue)"));
}

TEST_F(FirebaseServiceSdkTest, FailingStepsWarnAndTheStoreStaysReadable) {
  Sdk->Served = {{"bot_count", "90"}};
  // Two separate steps fail here. Both warnings are expected in this order, so refused settings
  // must not stop the fetch from being tried.
  Sdk->SettingsOutcome = Platform::TaskOutcome::Fault("bad interval");
  Sdk->FetchOutcome = Platform::TaskOutcome::Fault("timed out");
  ASSERT_TRUE(Start());
  LogCapture log;
  ASSERT_TRUE(Fetch());
  EXPECT_THAT(log.Warnings(), ElementsAre("[Firebase] Remote Config settings not applied: bad interval",
                                          "[Firebase] Remote Config fetch failed: timed out"));
  // Nothing is served or defaulted for app_open_ad, so the summary shows an empty text after the
  // equals sign.
  EXPECT_THAT(log.Infos(), ElementsAre("[Firebase] Remote Config fetch: Failure, app_open_ad= (StaticValue)"));
  // The store initialised, so it is ready; it simply holds no server value.
  EXPECT_TRUE(FirebaseService::RemoteConfigReady());
  EXPECT_EQ(74, FirebaseService::GetInt(FirebaseService::KeyBotCount, 74));
}

TEST_F(FirebaseServiceSdkTest, StoreThatFailsToInitialiseLeavesGettersOnDefaults) {
  Sdk->Served = {{"bot_count", "90"}};
  // The fetch task still finishes, but the store never becomes ready, so the served 90 must not
  // reach a getter.
  Sdk->InitOutcome = Platform::TaskOutcome::Fault("disk full");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Fetch());
  EXPECT_FALSE(FirebaseService::RemoteConfigReady());
  EXPECT_EQ(74, FirebaseService::GetInt(FirebaseService::KeyBotCount, 74));
}

TEST_F(FirebaseServiceSdkTest, LateFetchIsUsedByEveryLaterRead) {
  Sdk->Served = {{"app_open_ad", "0"}};
  // The fake keeps the fetch open until Release(), so the four drains below cannot finish it.
  // Until then the getter gives its fallback true; afterwards the served "0" reads as false.
  Sdk->HoldFetch = true;
  ASSERT_TRUE(Start());
  const auto task = FirebaseService::FetchRemoteConfigAsync();
  for (int i = 0; i < 4; ++i) Engine::MainThreadQueue::Drain();
  EXPECT_FALSE(task.IsDone());
  EXPECT_TRUE(FirebaseService::GetBool(FirebaseService::KeyAppOpenAd, true));
  Sdk->Release();
  Engine::MainThreadQueue::Drain();
  EXPECT_TRUE(task.IsDone());
  EXPECT_FALSE(FirebaseService::GetBool(FirebaseService::KeyAppOpenAd, true));
}

TEST_F(FirebaseServiceSdkTest, ContinuationsOfAReplacedSdkAreIgnored) {
  const auto task = FirebaseService::InitializeAsync();
  // The reset falls between the start and its queued continuation. When the drain runs it, the
  // continuation must neither complete the old task nor mark the service ready.
  FirebaseService::ResetForTests();
  Engine::MainThreadQueue::Drain();
  EXPECT_FALSE(task.IsDone());
  EXPECT_FALSE(FirebaseService::IsReady());
}

TEST_F(FirebaseServiceSdkTest, LoggingCallsBuildTheirEvents) {
  ASSERT_TRUE(Start());
  using V = std::vector<std::string>;
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*Log)();
    V Expected;
  };
  // Reals sent as integers are cut toward zero: 62.9 gives 62, -95.7 gives -95, and a boost share
  // of 0.257 becomes 25 percent. Ad actions get the prefix "ad_", except that "click" turns into
  // "ad_clicked". The error parameter is absent when the caller passes none but present when it
  // passes an empty text. Paid value arrives in millionths, so 1250000 is sent as 1.25.
  const Case cases[] = {
      {[] { FirebaseService::LogScreenView("menu"); }, V{"screen_view", "screen_name=\"menu\"", "screen_class=\"menu\""}},
      {[] { FirebaseService::LogButtonClick("Menu/Play", "menu"); }, V{"button_click", "button=\"Menu/Play\"", "screen=\"menu\""}},
      {[] { FirebaseService::LogMatchStart(true, 1000); }, V{"match_start", "mode=\"online\"", "start_score=1000"}},
      {[] { FirebaseService::LogMatchEnd(false, 512, 3, 1, 62.9f, "bot_pro", "hunter"); },
       V{"match_end", "mode=\"offline\"", "score=512", "kills=3", "revives=1", "seconds=62", "death_cause=\"bot_pro\"",
         "killer_style=\"hunter\""}},
      {[] { FirebaseService::LogMatchEnd(true, 10, 0, 0, 2.9f); },
       V{"match_end", "mode=\"online\"", "score=10", "kills=0", "revives=0", "seconds=2", "death_cause=\"other\"",
         "killer_style=\"\""}},
      {[] { FirebaseService::LogPlayAgain(12.99f); }, V{"play_again", "seconds_since_last=12"}},
      {[] { FirebaseService::LogPlayerMotion(10.5f, -95.7f, 0.257f, 61.9f); },
       V{"player_motion", "seconds=10", "turn_deg_per_s=-95", "boost_pct=25", "inputs_per_min=61"}},
      {[] { FirebaseService::LogAdOffer("continue", "timeout"); }, V{"ad_offer", "placement=\"continue\"", "action=\"timeout\""}},
      {[] { FirebaseService::LogAd("click", "banner", "menu"); }, V{"ad_clicked", "ad_format=\"banner\"", "placement=\"menu\""}},
      {[] { FirebaseService::LogAd("show", "interstitial", "match_end"); },
       V{"ad_show", "ad_format=\"interstitial\"", "placement=\"match_end\""}},
      {[] { FirebaseService::LogAd("show_failed", "rewarded", "continue", "no fill"); },
       V{"ad_show_failed", "ad_format=\"rewarded\"", "placement=\"continue\"", "error=\"no fill\""}},
      {[] { FirebaseService::LogAd("closed", "rewarded", "continue", ""); },
       V{"ad_closed", "ad_format=\"rewarded\"", "placement=\"continue\"", "error=\"\""}},
      {[] { FirebaseService::LogAdLoadFailed("banner", "timeout"); }, V{"ad_load_failed", "ad_format=\"banner\"", "error=\"timeout\""}},
      {[] { FirebaseService::LogAdPaid("rewarded", "house", 1250000, "USD", "estimated"); },
       V{"ad_paid", "ad_format=\"rewarded\"", "ad_source=\"house\"", "value=1.250000r", "currency=\"USD\"",
         "precision=\"estimated\""}},
      // Numbers a broken clock could produce: not-a-number counts as 0, infinity as the end of the range.
      {[] { FirebaseService::LogPlayAgain(std::numeric_limits<float>::quiet_NaN()); }, V{"play_again", "seconds_since_last=0"}},
      {[] { FirebaseService::LogPlayAgain(std::numeric_limits<float>::infinity()); },
       V{"play_again", "seconds_since_last=9223372036854775807"}},
  };
  // Events pile up in the fake across the cases and only the newest is compared. A call that logs
  // nothing leaves the previous case's event there and fails.
  for (const Case& c : cases) {
    c.Log();
    EXPECT_EQ(c.Expected, LastEvent());
  }
}

TEST_F(FirebaseServiceSdkTest, SettingChangeAlsoSetsTheUserProperty) {
  ASSERT_TRUE(Start());
  // The setting's name serves twice: as a parameter value in the event and as the name of the user
  // property.
  FirebaseService::LogSettingChange("orientation", "portrait");
  EXPECT_EQ((std::vector<std::string>{"settings_change", "setting=\"orientation\"", "value=\"portrait\""}), LastEvent());
  EXPECT_THAT(Sdk->UserProperties, ElementsAre(Pair("orientation", "portrait")));
}

TEST_F(FirebaseServiceSdkTest, TextIsCutToAHundredUtf16UnitsWithoutSplittingACharacter) {
  struct Case {
    std::string Value;
    std::string Expected;
  };
  const std::string hundred(100, 'a');
  const std::string emoji = "\xF0\x9F\x90\x8D";  // one character, two UTF-16 units
  // The limit counts UTF-16 units, not bytes. 99 letters plus é make 100 units in 101 bytes, so é
  // stays and "b" goes. 99 letters plus the emoji would make 101, so the whole emoji is dropped
  // and 99 units remain. 98 plus the emoji is exactly 100.
  const Case cases[] = {
      {std::string(150, 'x'), std::string(100, 'x')},
      {hundred, hundred},
      {"", ""},
      {std::string(99, 'a') + "\xC3\xA9" + "b", std::string(99, 'a') + "\xC3\xA9"},  // é is one unit
      {std::string(99, 'a') + emoji, std::string(99, 'a')},                          // would need 101
      {std::string(98, 'a') + emoji + "b", std::string(98, 'a') + emoji},
  };
  for (const Case& c : cases) {
    // Text only builds a parameter, so this works without a start.
    const EventParameter parameter = FirebaseService::Text("p", c.Value);
    EXPECT_EQ("p", parameter.Name);
    EXPECT_EQ(c.Expected, std::get<std::string>(parameter.Value)) << c.Value.size();
  }
}

TEST_F(FirebaseServiceSdkTest, ThrowingSdkCallsAreWarnedNeverPassedOn) {
  ASSERT_TRUE(Start());
  // Set after the start, so the failure hits the logging call alone. The warning must name both
  // the event and the exception's text.
  Sdk->ThrowOnLogEvent = "queue closed";
  LogCapture log;
  FirebaseService::LogMatchStart(false, 0);
  EXPECT_THAT(log.Warnings(), ElementsAre("[Firebase] LogEvent 'match_start' failed: queue closed"));
}

}  // namespace
