/*
 * Tests when the rate-us popup opens by itself and what its answers leave behind. TryShow weighs
 * the stored game count against the remote rate_us value, the stored next count and the done flag;
 * Later moves the next count on, and Rate sets the done flag. The results are read from
 * PlayerPrefs, the fake browser, the log and the recorded rate_prompt events. Stored answers
 * outlive a closed popup, so the tests that loop over cases clear them before each one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "FakeWebBrowser.h"
#include "GameSceneFixture.h"
#include "ReadyServiceSdk.h"
#include "RemoteConfigFixture.h"
#include "Services/AppLinks.h"
#include "UI/MessageToast.h"
#include "UI/RateUsPanel.h"
#include "platform/device/RuntimePermissions.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Core::GameState;
using Engine::PlayerPrefs;

// The rate-us popup of the real scene, with its analytics, remote values and browser faked.
class RateUsPanelTest : public GameSceneFixture {
 protected:
  // The members are built before this body runs, so the service SDK has already started. The
  // remote source and browser go in before the first two frames, so those frames already run with
  // the fakes.
  RateUsPanelTest() {
    Services::FirebaseService::SetRemoteSource(remote);
    Services::AppLinks::InstallBrowser(browser);
    Frames(2);
  }

  UI::RateUsPanel& Panel() const { return *flow->rateUs; }
  // Sets the count that TryShow compares with the schedule and that the events report as
  // games_played.
  static void Played(int games) { PlayerPrefs::SetInt("__A_A_G_", games); }

  // The player dies in an offline match and the death screen runs out into the menu.
  void PlayOneMatch() {
    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(State(), GameState::Playing);
    director->Arena.Player->IsDead = true;
    // The limit of 200 frames turns a death screen that never ends into a failure instead of a
    // hang. A failed ASSERT here leaves just this helper; the calling test carries on.
    for (int i = 0; i < 200 && State() != GameState::Menu; ++i) Frames(1);
    ASSERT_EQ(State(), GameState::Menu);
    Seconds(0.5f);  // the menu fades in
  }

  // The action of each rate_prompt event, in the order logged, so one comparison covers both the
  // steps and their sequence.
  std::vector<std::string> PromptActions() const {
    std::vector<std::string> actions;
    for (const auto& event : services.Named("rate_prompt")) actions.push_back(ReadyServiceSdk::Text(event, "action"));
    return actions;
  }

  ReadyServiceSdk services;
  std::shared_ptr<FakeRemoteSource> remote = std::make_shared<FakeRemoteSource>();
  std::shared_ptr<FakeWebBrowser> browser = std::make_shared<FakeWebBrowser>();
};

// The schedule over stored state and remote values, bad stored values included: a stored value of
// the wrong type reads as its default.
TEST_F(RateUsPanelTest, TheScheduleOpensAtItsGameCountsAndNeverAfterAFinalAnswer) {
  // The remote text holds a switch, the first count and the repeat count: "1,5,10" means on, first
  // at 5 games, then 10 games after each Later. A part that is out of range or unreadable falls
  // back to its default.
  struct Case {
    const char* name;
    const char* remote;  // null: none
    int games;
    std::function<void()> stored;
    bool opens;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"defaults: not before 3 games", nullptr, 2, none, false},
      {"defaults: at 3 games", nullptr, 3, none, true},
      {"the remote first count", "1,5,10", 4, none, false},
      {"the remote first count reached", "1,5,10", 5, none, true},
      {"switched off remotely", "0", 50, none, false},
      {"a negative first count keeps 3", "1,-4,0", 3, none, true},
      {"garbage keeps the defaults", "yes,please", 3, none, true},
      {"later moved it to 14", nullptr, 13, [] { PlayerPrefs::SetInt("rate_us_next_at", 14); }, false},
      {"at the moved count", nullptr, 14, [] { PlayerPrefs::SetInt("rate_us_next_at", 14); }, true},
      {"rated or refused", nullptr, 99, [] { PlayerPrefs::SetInt("rate_us_done", 1); }, false},
      {"a done flag as text", nullptr, 3, [] { PlayerPrefs::SetString("rate_us_done", "1"); }, true},
      {"a next count as a real", nullptr, 3, [] { PlayerPrefs::SetFloat("rate_us_next_at", 40.5f); }, true},
      {"a next count beyond any game count", nullptr, INT_MAX - 1, [] { PlayerPrefs::SetInt("rate_us_next_at", INT_MAX); }, false},
      {"a negative game count", nullptr, -7, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wiping comes first because it removes the game count as well; Played and the case's own
    // stored values must follow it. The remote value is cleared too, or a case without one would
    // inherit the value of the case before.
    PlayerPrefs::DeleteAll();
    remote->Clear();
    if (c.remote) remote->Set("rate_us", c.remote);
    Played(c.games);
    c.stored();
    EXPECT_EQ(Panel().TryShow(), c.opens);
    EXPECT_EQ(Panel().IsOpen(), c.opens);
    Panel().Hide();
  }
}

TEST_F(RateUsPanelTest, LaterMovesTheNextPromptByTheRepeatCount) {
  struct Case {
    const char* remote;
    int games;
    int nextAt;
  };
  // The defaults give 4 + 10; a zero repeat keeps 10; the count stops at the largest integer.
  for (const Case c : {Case{nullptr, 4, 14}, Case{"1,3,25", 4, 29}, Case{"1,3,0", 4, 14}, Case{nullptr, INT_MAX - 5, INT_MAX}}) {
    remote->Clear();
    if (c.remote) remote->Set("rate_us", c.remote);
    // The case before stored its own next count, for example 14, which would keep the popup shut
    // at 4 games.
    PlayerPrefs::DeleteKey("rate_us_next_at");
    Played(c.games);
    ASSERT_TRUE(Panel().TryShow());
    Click("Canvas/RateUsPopup/LaterButton");
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("rate_us_next_at", -1), c.nextAt);
    // The game count has not moved, so it lies below the new next count (4 against 14) and the
    // prompt must stay away.
    EXPECT_FALSE(Panel().TryShow());
  }
}

TEST_F(RateUsPanelTest, RatingOpensTheStorePageOnceAndForAllAndLogsEveryStep) {
  Played(3);
  ASSERT_TRUE(Panel().TryShow());
  // A clock frozen at 1000 ticks makes the end of the advert pause an exact number to compare.
  Ads::AdsManager::UtcNowTicks = [] { return std::int64_t{1000}; };
  Click("Canvas/RateUsPopup/RateButton");
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_EQ(browser->Opened, std::vector<std::string>{Services::AppLinks::DefaultStorePage});
  EXPECT_EQ(Ads::AdsManager::suppressAppOpenUntilTicks, 1000 + Ads::AdsManager::SuppressAppOpenTicks) << "no app-open advert on return";
  EXPECT_EQ(PlayerPrefs::GetInt("rate_us_done"), 1);
  Played(100);
  // The done flag outweighs any game count, even one far past the first prompt.
  EXPECT_FALSE(Panel().TryShow());
  // The menu's button still opens it; refusing for good is an answer too.
  Click("Canvas/MainMenu/RateButton");
  ASSERT_TRUE(Panel().IsOpen());
  Click("Canvas/RateUsPopup/NeverButton");
  EXPECT_FALSE(Panel().IsOpen());
  // The prompt that opens by itself logs "shown", while the menu's button logs "opened", so the
  // two ways in stay apart in the analytics.
  EXPECT_EQ(PromptActions(), (std::vector<std::string>{"shown", "rate", "opened", "never"}));
  const auto events = services.Named("rate_prompt");
  EXPECT_EQ(ReadyServiceSdk::Int(events.at(0), "games_played"), 3);
  // The count is read when the event is logged: the first event carries 3 games, the fourth 100.
  EXPECT_EQ(ReadyServiceSdk::Int(events.at(3), "games_played"), 100);
}

TEST_F(RateUsPanelTest, AStorePageThatCannotBeOpenedIsAWarningAndAToast) {
  // Capturing starts before the clicks, so the single warning expected below covers the whole path
  // from the menu button to the failed opening.
  const LogCapture log;
  browser->Failure = "xdg-open reported error or failed to launch: 3";
  Click("Canvas/MainMenu/RateButton");
  Click("Canvas/RateUsPopup/RateButton");
  Frames(1);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0], "[RateUs] The store page could not be opened: xdg-open reported error or failed to launch: 3");
  EXPECT_EQ(TextOf("Canvas/ToastArea/MessageToast/Label"), "Could not open the store page");
  EXPECT_GT(game.Interface.Toast->TimeLeft(), 0.0f);
}

TEST_F(RateUsPanelTest, TheBackKeyAnswersLaterAndTheMenuButtonWaitsForTheMenu) {
  Played(6);
  Click("Canvas/MainMenu/RateButton");
  ASSERT_TRUE(Panel().IsOpen());
  // The menu's buttons lie under it, out of the keys' reach too.
  flow->HandleCommand("StartMatch");
  flow->HandleCommand("OpenSkins");
  EXPECT_EQ(State(), GameState::Menu);
  PressBack();
  EXPECT_FALSE(Panel().IsOpen());
  // The popup uses up the back key; had it gone on to the menu as well, a quit request would be
  // counted.
  EXPECT_EQ(quitRequests, 0);
  // Back counts as Later: 6 games played plus the default repeat of 10.
  EXPECT_EQ(PlayerPrefs::GetInt("rate_us_next_at", -1), 16);
  Click("Canvas/MainMenu/PlayOfflineButton");
  flow->HandleCommand("RateApp");
  EXPECT_FALSE(Panel().IsOpen()) << "not during a match";
}

// After a match the notification prompt comes first; the rate-us prompt waits for a match end
// that asked nothing else.
TEST_F(RateUsPanelTest, AMatchEndShowsThePromptUnlessTheNotificationPermissionWasAsked) {
  TempFolder folder;
  const Platform::DeviceProfile phone{true, 34};
  Platform::DeviceProfile::SetCurrent(phone);
  auto permissions = std::make_shared<Platform::RuntimePermissions>(folder / "permissions.json", phone);
  int dialogs = 0;
  // The presenter counts the request and does not call the answer, so the permission stays
  // undecided throughout the test.
  permissions->presenter = [&](const std::string&, Platform::RuntimePermissions::Answer) { ++dialogs; };
  Services::FirebaseService::SetMessagingPlatform({nullptr, permissions, nullptr});
  // Due from the first game on, so after the first match nothing but the permission request holds
  // the prompt back.
  remote->Set("rate_us", "1,1,10");
  PlayOneMatch();
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(Panel().IsOpen());
  PlayOneMatch();
  EXPECT_TRUE(Panel().IsOpen());
  // A single "shown" for two matches: the prompt held back after the first one logged nothing.
  EXPECT_EQ(PromptActions(), std::vector<std::string>{"shown"});
}

}  // namespace
