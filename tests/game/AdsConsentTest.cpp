/*
 * Covers the way from consent to advertising: which ad unit IDs are used, how the stored purpose
 * string becomes four consent kinds, and when the ad SDK may start. Most flows create the manager
 * through an AdsRig with a simulated consent SDK, wait for the form, submit an answer and check
 * what reached the services. The answer lives in a settings store, which the Firebase service
 * reads back through the static ReadDevicePreference hook. Other tests feed in offline, corrupt or
 * throwing sources, and the last one checks the form's layout on different screens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AdsRig.h"
#include "Ads/ConsentFormView.h"
#include "Core/GameFlowController.h"
#include "tests/support/LogCapture.h"
#include "RemoteConfigFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using Services::FirebaseService;

class AdsConsentTest : public RemoteConfigFixture {
 protected:
  AdsConsentTest() {
    ResetProcessState();
    FirebaseService::SetRemoteSource(Remote);
  }
  ~AdsConsentTest() override {
    // Tests install lambdas here that may capture their locals by reference. Clearing the hook
    // keeps the next test from calling into variables that are gone.
    FirebaseService::ReadDevicePreference = nullptr;
    ResetProcessState();
  }
};

TEST_F(AdsConsentTest, RemoteIdsOverrideOnlyWellFormedMembersOfTheRightKey) {
  EXPECT_FALSE(Ads::AdUnitIds::UseTestAds());
  EXPECT_EQ(Ads::AdUnitIds::Rewarded(), Ads::AdUnitIds::LiveRewarded);
  Remote->Set("ad_unit_ids", R"({"rewarded": "  ca-app-pub-1111111111111111/2222222222 \n",
                                 "interstitial": "ca-app-pb-1111111111111111/3333333333", "extra": "x"})");
  // In the raw string the \n reaches the JSON parser as an escape and becomes a line break. It and
  // the spaces are trimmed before the ID is checked.
  EXPECT_EQ(Ads::AdUnitIds::Rewarded(), "ca-app-pub-1111111111111111/2222222222");
  // The prefix "ca-app-pb" is malformed, so this member alone falls back to the built-in ID; the
  // good one beside it still counts.
  EXPECT_EQ(Ads::AdUnitIds::Interstitial(), Ads::AdUnitIds::LiveInterstitial);
  EXPECT_EQ(Ads::AdUnitIds::Banner(), Ads::AdUnitIds::LiveBanner);

  // "ads_live" off: the test key and the network's sample units.
  Remote->Set("ads_live", "false");
  EXPECT_TRUE(Ads::AdUnitIds::UseTestAds());
  EXPECT_EQ(Ads::AdUnitIds::Rewarded(), Ads::AdUnitIds::TestRewarded);
  EXPECT_EQ(Ads::AdUnitIds::SplashAppOpen(), Ads::AdUnitIds::TestAppOpen);
  EXPECT_EQ(Ads::AdUnitIds::SquareBanner(), Ads::AdUnitIds::TestBanner);
  // With test ads on, overrides come from this separate key, and the value set above under
  // "ad_unit_ids" no longer matters.
  Remote->Set("test_ad_unit_ids", R"({"square_banner": "ca-app-pub-9999999999999999/8888888888"})");
  EXPECT_EQ(Ads::AdUnitIds::SquareBanner(), "ca-app-pub-9999999999999999/8888888888");

  LogCapture log;
  Remote->Set("test_ad_unit_ids", R"({"square_banner": )");
  EXPECT_EQ(Ads::AdUnitIds::SquareBanner(), Ads::AdUnitIds::TestSquareBanner);
  // This parses as JSON but is not an object. It is handled like the cut-off text before it:
  // built-in IDs and one more warning, two in total.
  Remote->Set("test_ad_unit_ids", "[1, 2]");
  EXPECT_EQ(Ads::AdUnitIds::Banner(), Ads::AdUnitIds::TestBanner);
  ASSERT_EQ(log.Warnings().size(), 2u);
  EXPECT_TRUE(log.Warnings()[0].starts_with("[Ads] test_ad_unit_ids is not valid JSON, built-in IDs used: "));
}

TEST_F(AdsConsentTest, BuiltInIdsHaveTheNetworksForm) {
  for (const char* id : {Ads::AdUnitIds::LiveBanner, Ads::AdUnitIds::LiveInterstitial, Ads::AdUnitIds::LiveRewarded,
                         Ads::AdUnitIds::LiveAppOpen, Ads::AdUnitIds::LiveSplashInterstitial, Ads::AdUnitIds::LiveSplashAppOpen,
                         Ads::AdUnitIds::LiveSquareBanner, Ads::AdUnitIds::TestBanner, Ads::AdUnitIds::TestInterstitial,
                         Ads::AdUnitIds::TestRewarded, Ads::AdUnitIds::TestAppOpen})
    EXPECT_TRUE(Platform::SimulatedAdNetwork::IsWellFormedAdUnitId(id)) << id;
}

// Character n of the string stands for purpose n, and only '1' grants it. Analytics and ad storage
// follow purpose 1, ad user data needs purposes 1 and 7, and personalization follows 3 and 4. So
// "0011111" grants personalization but no user data, although purpose 7 is set. When no consent is
// required the string does not matter and everything is granted.
TEST_F(AdsConsentTest, PurposeStringsDecideTheFourConsentKinds) {
  struct Case {
    bool required;
    const char* purposes;
    bool analytics, adStorage, adUserData, personalization;
  };
  for (const Case c : {Case{true, "10110", true, true, false, true},  // purpose 7 beyond the string
                       Case{true, "1011001000", true, true, true, true}, Case{true, "1000001", true, true, true, false},
                       Case{true, "0011111", false, false, false, true}, Case{true, "", false, false, false, false},
                       Case{true, "x011", false, false, false, true}, Case{false, "", true, true, true, true}}) {
    SCOPED_TRACE(std::string(c.required ? "required " : "not required ") + c.purposes);
    const Platform::ConsentSettings kinds = FirebaseService::AdConsentKinds(c.required, c.purposes);
    EXPECT_EQ(kinds.AnalyticsStorage, c.analytics);
    EXPECT_EQ(kinds.AdStorage, c.adStorage);
    EXPECT_EQ(kinds.AdUserData, c.adUserData);
    EXPECT_EQ(kinds.AdPersonalization, c.personalization);
  }
}

TEST_F(AdsConsentTest, AcceptingTheFormStartsAdsAndTheAnswerSurvivesARestart) {
  // One store stands for the device. Both rigs and the hook share it, so it outlives the first rig
  // just as real preferences outlive the process.
  const auto devicePreferences = std::make_shared<Engine::SettingsStore>();
  FirebaseService::ReadDevicePreference = [devicePreferences](const std::string& key) { return devicePreferences->GetString(key); };
  {
    AdsRig rig(InstantAdNetwork(), InstantConsent(true), devicePreferences);
    Ads::AdsManager& ads = rig.Create();
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.consent.FormShowing(); }));
    EXPECT_FALSE(ads.ConsentResolved());
    EXPECT_FALSE(ads.IsSdkReady());
    // Choose: everything but measurement.
    rig.consent.SubmitForm({true, true, true, false});
    ASSERT_TRUE(rig.FramesUntil([&] { return ads.ConsentResolved() && ads.IsSdkReady(); }));
    ASSERT_TRUE(rig.services->Consent);
    EXPECT_TRUE(rig.services->Consent->AdStorage);
    EXPECT_TRUE(rig.services->Consent->AdPersonalization);
    // Measurement was refused, so position 7 of the stored string is 0 and ad user data is denied,
    // while purposes 1, 3 and 4 carry the other two kinds.
    EXPECT_FALSE(rig.services->Consent->AdUserData);
  }
  EXPECT_EQ(devicePreferences->GetString("IABTCF_PurposeConsents"), "1011000000");
  // The first rig is gone by now. Resetting the process state as well leaves the store as the only
  // memory of the answer, as after a real restart.
  ResetProcessState();
  {
    AdsRig rig(InstantAdNetwork(), InstantConsent(true), devicePreferences);
    Ads::AdsManager& ads = rig.Create();
    // Stored consent starts the SDK at once, and no form is shown.
    EXPECT_TRUE(rig.FramesUntil([&] { return ads.IsSdkReady(); }));
    // Gives a late form the chance to appear before the check that there is none.
    rig.Settle();
    EXPECT_FALSE(rig.consent.FormShowing());
  }
}

TEST_F(AdsConsentTest, UndeterminedConsentIsRetriedWithGrowingWaitsButNeverDuringAMatch) {
  Platform::SimulatedConsentSdk::Config offline = InstantConsent(true);
  offline.failUpdates = true;
  AdsRig rig(InstantAdNetwork(), offline);
  Ads::AdsManager& ads = rig.Create();
  const std::string retry = "[Ads] Ads not started yet; checking consent again.";
  // Resolved means that the check has ended, not that consent was given. It is true after a failed
  // update too, while the SDK stays off until an answer exists.
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ConsentResolved(); }));
  EXPECT_EQ(rig.Count("[Ads] Consent info update failed: "), 1);

  // Checks at 10, 20, 40, 80, 160 and 280 s after start: waits of 10, 20, 40, 80, then 120 s.
  double now = 0;
  int expected = 0;
  for (const double at : {10.0, 20.0, 40.0, 80.0, 160.0, 280.0}) {
    SCOPED_TRACE(at);
    // Steps to 0.1 s before the check is due, then over the edge. For the check at 40 s, with the
    // clock at 20, that is a step of 19.9 s.
    rig.Frame(at - 0.1 - now);
    EXPECT_EQ(rig.Count(retry), expected) << "too early";
    rig.Frame(0.1);
    now = at;
    EXPECT_EQ(rig.Count(retry), ++expected);
    // The failure count is one ahead of the retries because the update at start has failed too.
    // Waiting for it lets this check finish before the clock jumps on.
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count("[Ads] Consent info update failed: ") == expected + 1; }));
  }
  // During a match nothing is asked, however long it lasts; back in the menu the check comes.
  Core::GameFlowController::SetState(Core::GameState::Playing);
  // Far longer than the longest wait of 120 s, so a check is overdue and held back by the match
  // alone.
  rig.Frame(500);
  rig.Frame(1);
  EXPECT_EQ(rig.Count(retry), expected);
  // Ending the match is enough. The overdue check runs in the next frame and does not start a new
  // wait.
  Core::GameFlowController::SetState(Core::GameState::Dead);
  rig.Frame(0.1);
  EXPECT_EQ(rig.Count(retry), expected + 1);
  EXPECT_FALSE(ads.IsSdkReady());

  // The network is back: the next check shows the form.
  rig.consent.SetConfig(InstantConsent(true));
  rig.Frame(120);
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.consent.FormShowing(); }));
  // Refusing everything is still an answer, so the SDK starts.
  rig.consent.SubmitForm({false, false, false, false});
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.IsSdkReady(); }));
}

TEST_F(AdsConsentTest, NoConsentLawMeansEveryKindGrantedWithoutReadingTheString) {
  int reads = 0;
  FirebaseService::ReadDevicePreference = [&](const std::string&) {
    ++reads;
    // This string would refuse every purpose. If it were read, personalization would be denied and
    // the check below would fail.
    return std::string("0000000000");
  };
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ConsentResolved() && ads.IsSdkReady(); }));
  ASSERT_TRUE(rig.services->Consent);
  EXPECT_TRUE(rig.services->Consent->AdPersonalization);
  EXPECT_EQ(reads, 0);
}

TEST_F(AdsConsentTest, ACorruptConsentFileAsksAgainAndPersonalisesNothing) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("glimb-consent-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "platform_prefs.json";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // store loads it.
  std::ofstream(file) << "{\"IABTCF_PurposeConsents\": \"1111111111\", \"consent_status\": 3";  // cut short
  LogCapture log;
  const auto devicePreferences = std::make_shared<Engine::SettingsStore>(file);
  EXPECT_FALSE(log.Warnings().empty());
  FirebaseService::ReadDevicePreference = [devicePreferences](const std::string& key) { return devicePreferences->GetString(key); };
  {
    AdsRig rig(InstantAdNetwork(), InstantConsent(true), devicePreferences);
    Ads::AdsManager& ads = rig.Create();
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.consent.FormShowing(); }));
    EXPECT_FALSE(ads.IsSdkReady());
    // The consent string itself was intact in the broken file. The file is rejected as a whole, so
    // none of its grants may be used.
    const Platform::ConsentSettings kinds = FirebaseService::AdConsentKinds(true, FirebaseService::ReadTcfPurposeConsents());
    EXPECT_FALSE(kinds.AdPersonalization);
    EXPECT_FALSE(kinds.AdStorage);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(AdsConsentTest, UnreadablePurposesWarnAndDenyEverything) {
  FirebaseService::ReadDevicePreference = [](const std::string&) -> std::string { throw std::runtime_error("no activity"); };
  LogCapture log;
  // The exception must stop inside this call, which answers with an empty string. With consent
  // required, that string grants nothing.
  EXPECT_EQ(FirebaseService::ReadTcfPurposeConsents(), "");
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0], "[Firebase] Consent purposes unreadable: no activity");
}

// The consent SDK as it is, but its privacy-options form either throws or reports a failure.
class FailingPrivacyForm : public Platform::SimulatedConsentSdk {
 public:
  FailingPrivacyForm(std::shared_ptr<Engine::SettingsStore> preferences, bool throws)
      : SimulatedConsentSdk(std::move(preferences), InstantConsent(true)), throws(throws) {}
  void ShowPrivacyOptionsForm(Done done) override {
    if (throws) throw std::runtime_error("form exploded");
    // Reports the failure before returning, so the manager's callback runs while it is still
    // inside its own call.
    done("form unavailable");
  }

 private:
  bool throws;
};

TEST_F(AdsConsentTest, APrivacyFormThatThrowsOrFailsOnlyWarnsAndLeavesTheAnswerAlone) {
  for (const bool throws : {true, false}) {
    SCOPED_TRACE(throws ? "throws" : "reports a failure");
    AdsRig rig;  // for its ad network, scene and log
    FailingPrivacyForm consent(rig.preferences, throws);
    // Added by hand because rig.Create() would not use this consent object.
    Ads::AdsManager* ads = rig.scene->CreateObject("Ads")->AddComponent<Ads::AdsManager>(rig.network, consent);
    ASSERT_TRUE(rig.FramesUntil([&] { return consent.FormShowing(); }));
    consent.SubmitForm({true, true, true, true});
    ASSERT_TRUE(rig.FramesUntil([&] { return ads->IsSdkReady(); }));
    ASSERT_TRUE(ads->PrivacyOptionsRequired());

    EXPECT_NO_THROW(ads->ShowPrivacyOptions());
    rig.Settle();
    EXPECT_EQ(rig.Count(throws ? "[Ads] Privacy options failed: form exploded" : "[Ads] Privacy options failed: form unavailable"), 1);
    EXPECT_TRUE(ads->IsSdkReady());
    EXPECT_TRUE(ads->PrivacyOptionsRequired());
    // The manager refers to the consent object, which is declared after the rig and therefore
    // destroyed before it. The scene has to go first, while that object still exists.
    rig.scene.reset();
  }
}

TEST_F(AdsConsentTest, TheConsentFormFitsTheSafeAreaOfAnyScreenAndShrinksOnlyAsFarAsItMust) {
  struct Case {
    const char* name;
    int width, height;
    Engine::Rect safe;
  } cases[] = {
      {"landscape 1280x720", 1280, 720, {}},
      {"portrait 720x1280", 720, 1280, {}},
      {"narrow portrait 400x1000", 400, 1000, {}},
      {"notched phone 1080x2400", 1080, 2400, {0, 63, 1080, 2337 - 63}},
      {"landscape notch on the left", 2400, 1080, {130, 0, 2400 - 130, 1080}},
      {"short and wide 1600x400", 1600, 400, {}},
  };
  AdsRig rig(InstantAdNetwork(), InstantConsent(true));
  rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.consent.FormShowing(); }));
  Ads::ConsentFormView::Build(*rig.scene, rig.consent);
  Engine::GameObject* root = rig.scene->Find("ConsentForm");
  const Engine::Canvas* canvas = root->GetComponent<Engine::Canvas>();
  const Engine::RectTransform* card = root->Find("Form/Card")->GetComponent<Engine::RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Screen::Set(c.width, c.height, 160.0f, c.safe);
    rig.Frame();
    // The form has to refit itself to the new screen before its position and scale are read.
    rig.scene->LateUpdateAll();
    ASSERT_TRUE(root->Find("Form")->ActiveSelf());
    // The card's corners in pixels, against the safe area less the margin.
    const float k = canvas->ScaleFactor();
    const Engine::Vector2 half = canvas->Size() * 0.5f;
    const float scale = card->GetTransform().LocalScale().x;
    const Engine::Vector2 size = Ads::ConsentFormView::CardSize * scale;
    // The anchored position counts from the canvas centre. Adding half the canvas moves the origin
    // to the lower left corner, where the safe area has its own.
    const Engine::Vector2 centre = (card->AnchoredPosition + half) * k;
    const Engine::Rect safe = Engine::Screen::SafeArea();
    // Half a pixel of tolerance for rounding.
    const float margin = Ads::ConsentFormView::Margin * k - 0.5f;
    EXPECT_GE(centre.x - size.x * k / 2, safe.x + margin);
    EXPECT_LE(centre.x + size.x * k / 2, safe.x + safe.width - margin);
    EXPECT_GE(centre.y - size.y * k / 2, safe.y + margin);
    EXPECT_LE(centre.y + size.y * k / 2, safe.y + safe.height - margin);
    // Never larger than laid out, and no smaller than the tighter side of the room needs.
    EXPECT_LE(scale, 1.0f);
    const float widthRoom = safe.width / k - 2 * Ads::ConsentFormView::Margin;
    const float heightRoom = safe.height / k - 2 * Ads::ConsentFormView::Margin;
    // The tighter side decides. If the width had room for 0.8 of the card and the height for 0.6,
    // the scale would be 0.6; with room to spare on both sides it stays at 1.
    EXPECT_NEAR(scale, std::min({1.0f, widthRoom / Ads::ConsentFormView::CardSize.x, heightRoom / Ads::ConsentFormView::CardSize.y}), 1e-4f);
  }
  // The screen is shared by the whole process, so the odd size of the last case must not reach
  // later tests.
  Engine::Screen::Set(1280, 720, 96.0f);
  rig.scene.reset();
}

}  // namespace
