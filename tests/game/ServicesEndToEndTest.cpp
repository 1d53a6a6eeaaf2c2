/*
 * Runs the game-side service calls against a real HTTP server in the test process, from serving a
 * configuration to the values the arena reads, and from logged events to the lines a collector
 * receives. A test prepares the server first, then plugs in an SDK and starts and fetches, because
 * the options are handed over when the SDK is created. Plugging in again stands for a new launch,
 * and since the data folder stays the same, what one launch stored is there for the next.
 * Asynchronous results arrive only while RunUntil drains the main-thread queue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "Gameplay/ArenaTuning.h"
#include "tests/support/LogCapture.h"
#include "ServicesFixture.h"

namespace {

using Services::FirebaseService;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Bases are destroyed in reverse order, so the SDK is unplugged before the arena is torn down.
class ServicesEndToEndTest : public ArenaFixture, public ServicesFixture {};

TEST_F(ServicesEndToEndTest, ServedBotCountGivesNinetyOnlineAndKeepsSeventyFourOffline) {
  Server.SetConfig(R"({"bot_count": "90"})");
  Plug(Options());
  ASSERT_TRUE(StartAndFetch());

  // Both counts start at 74, so a single served number is seen to change the online count alone.
  director->Tunables.OnlineBotCount = director->Tunables.OfflineBotCount = 74;
  Frames(1);
  EXPECT_EQ(90, director->OnlineBotCount());
  EXPECT_EQ(74, director->OfflineBotCount());
  director->SetBotCountForMode(true);
  EXPECT_EQ(90, director->BotCount());
}

TEST_F(ServicesEndToEndTest, FetchLandingAfterTheWaitReachesPerReadKeysButNotTuningAlreadyRead) {
  Server.SetConfig(R"({"app_open_ad": "false", "kill_feed": "false"})");
  // The delay must be well above the 100 ms wait below, so that the reads in between happen before
  // the answer.
  Server.DelayMs = 400;
  Plug(Options());
  const auto started = FirebaseService::InitializeAsync();
  ASSERT_TRUE(RunUntil([&] { return started.IsDone(); }));
  const auto fetched = FirebaseService::FetchRemoteConfigAsync();
  EXPECT_FALSE(RunUntil([&] { return fetched.IsDone(); }, std::chrono::milliseconds(100)));  // the wait gives up

  // This early read is what fixes the value: KillFeed still returns true at the end, while GetBool
  // for the same key follows the fetched false.
  EXPECT_TRUE(Gameplay::ArenaTuning::KillFeed());  // read, and kept, while the fetch is still out
  EXPECT_TRUE(FirebaseService::GetBool(FirebaseService::KeyAppOpenAd, true));

  // Giving up the first wait did not cancel the fetch, so the same handle can be waited on again.
  ASSERT_TRUE(RunUntil([&] { return fetched.IsDone(); }));
  EXPECT_FALSE(FirebaseService::GetBool(FirebaseService::KeyAppOpenAd, true));
  EXPECT_FALSE(FirebaseService::GetBool(FirebaseService::KeyKillFeed, true));
  EXPECT_TRUE(Gameplay::ArenaTuning::KillFeed());
}

TEST_F(ServicesEndToEndTest, BadServersLeaveTheDefaultsWithOneWarning) {
  struct Case {
    const char* Name;
    int Status;              // the server answers with this, 0 = normally
    const char* Config;      // what it serves
    const char* RemoteConfig;  // where the game looks, null = the server
    const char* Warning;
  };
  const Case cases[] = {
      {"500", 500, R"({"bot_count": "90"})", nullptr, "HTTP 500"},
      {"nothing served", 0, "", nullptr, "HTTP 404"},
      {"malformed JSON", 0, R"({"bot_count": "90")", nullptr, "malformed remote configuration (not JSON)"},
      {"not an object", 0, R"(["bot_count", 90])", nullptr, "malformed remote configuration (a JSON array, not an object)"},
      {"refusing port", 0, R"({"bot_count": "90"})", "http://127.0.0.1:1/remote-config", "Couldn't connect to server"},
      {"missing file", 0, "", "/nonexistent/remote.json", "/nonexistent/remote.json: no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Server.SetConfig(c.Config);
    // Set for each case, so the 500 of the first does not carry over to the next.
    Server.FailWith = c.Status;
    Platform::ServiceOptions options = Options();
    if (c.RemoteConfig) options.RemoteConfig = c.RemoteConfig;
    Plug(options);
    LogCapture log;
    // StartAndFetch reports that the fetch finished, not that it succeeded, so it is true for
    // these failures too.
    ASSERT_TRUE(StartAndFetch());
    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(1u, warnings.size());
    EXPECT_THAT(warnings[0], HasSubstr("[Firebase] Remote Config fetch failed: "));
    EXPECT_THAT(warnings[0], HasSubstr(c.Warning));
    // The cases share one data folder, so this also shows that no failed fetch left a value behind
    // for a later launch.
    EXPECT_THAT(FirebaseService::GetInts(FirebaseService::KeyBotCount, {74, 74}), ElementsAre(74, 74));
  }
}

TEST_F(ServicesEndToEndTest, ValuesActivatedOnceAreReadOnALaterLaunchThatCannotFetch) {
  Server.SetConfig(R"({"bot_count": "90,60", "kill_feed": false})");
  Plug(Options());
  ASSERT_TRUE(StartAndFetch());

  Platform::ServiceOptions offline = Options();
  // Only the address changes. Options still names the same data folder, where the first launch
  // kept 90 and 60.
  offline.RemoteConfig = "http://127.0.0.1:1/remote-config";
  Plug(offline);
  LogCapture log;
  ASSERT_TRUE(StartAndFetch());
  EXPECT_EQ(1u, log.Warnings().size());
  EXPECT_THAT(FirebaseService::GetInts(FirebaseService::KeyBotCount, {74, 74}), ElementsAre(90, 60));
  EXPECT_FALSE(FirebaseService::GetBool(FirebaseService::KeyKillFeed, true));
}

TEST_F(ServicesEndToEndTest, CollectorDownForAWhileThenUpReceivesEveryEventOnceInOrder) {
  // A port that refuses connections until the collector comes up on it.
  Platform::ServicesServer probe({});
  // Starting and stopping a server yields a port number that was free a moment ago, which the
  // collector takes over below.
  ASSERT_TRUE(probe.Start());
  const int port = probe.Port();
  probe.Stop();

  Server.SetConfig("{}");
  Platform::ServiceOptions options = Options();
  options.Collector = "http://127.0.0.1:" + std::to_string(port) + "/events";
  Plug(options);
  ASSERT_TRUE(StartAndFetch());
  // Capturing starts before the first event, so the upload warning cannot be missed.
  LogCapture log;
  for (int i = 0; i < 120; ++i) FirebaseService::LogEvent("tick", {FirebaseService::Int("n", i)});
  // Leaves time for an upload to fail while nothing listens, which the warning expected at the end
  // depends on.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  Platform::ServicesServer::Options at;
  at.Port = port;
  Platform::ServicesServer collector(at);
  ASSERT_TRUE(collector.Start());
  ASSERT_TRUE(RunUntil([&] { return collector.Received().size() >= 120; }, std::chrono::seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // nothing more arrives

  const std::vector<std::string> received = collector.Received();
  ASSERT_EQ(120u, received.size());
  for (int i = 0; i < 120; ++i) {
    const nlohmann::json line = nlohmann::json::parse(received[static_cast<std::size_t>(i)]);
    EXPECT_EQ("tick", line["name"]);
    // Events were numbered 0 to 119 as they were logged, so comparing with the index checks order
    // and completeness together.
    EXPECT_EQ(i, line["params"]["n"]);
  }
  EXPECT_EQ(0, collector.RepeatedLines());
  // ElementsAre with one matcher demands exactly one warning for the whole outage.
  EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("[Firebase] Event upload failed (")));
}

}  // namespace
