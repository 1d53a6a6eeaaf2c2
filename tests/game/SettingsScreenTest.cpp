/*
 * Builds a bare settings page from loose objects and drives its logic directly, either by calling
 * methods or by invoking a button's click event. A choice is then checked where it ends up: the
 * scheme, orientation or audio state, in places the stored preference, the highlight of the cards
 * and the setting-change log. The log is a static hook that the fixture points at its own list, so
 * a test can see both what was reported and that nothing was. The small toggle buttons for audio
 * and orientation are built inside their own tests, since the page does not need them.
 */
#include "UI/SettingsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Audio/GameAudio.h"
#include "LayoutFixture.h"
#include "UI/AudioToggleButton.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/OrientationToggleButton.h"
#include "UI/SettingsCardArt.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {
namespace {

using Controls::ControlScheme;

// Holds a page with the parts that the tests share. The parts only some tests need, such as the
// swipe practice area, the privacy button and the back button, are left out here, so the other
// tests also show that the page works without them.
class SettingsScreenTest : public LayoutFixture {
 protected:
  // Audio settings are cached in static state, so the caches are dropped before and after each
  // test; otherwise a test that turns music off could decide what the next one reads.
  SettingsScreenTest() {
    Audio::GameAudio::ResetCaches();
    // The views may not outlive the call, so both are copied into strings before they are kept.
    OrientationController::LogSettingChange = [this](std::string_view setting, std::string_view value) {
      logged.emplace_back(std::string(setting), std::string(value));
    };
    Engine::Scene& scene = runtime->GetScene();
    page = AddRect("SettingsPage", {600, 600});
    screen = page->GetGameObject().AddComponent<SettingsScreen>();
    // Starts hidden, so that a test can tell that opening the page is what shows it.
    screen->previewWalls = scene.CreateObject("PreviewWalls");
    screen->previewWalls->SetActive(false);
    screen->practiceJoystick = scene.CreateObject("PracticeJoystick");
    screen->joystickCard = Card("JoystickCard");
    screen->swipeCard = Card("SwipeCard");
    screen->classicCard = Card("ClassicCard");
    screen->portraitCard = Card("PortraitCard");
    screen->landscapeCard = Card("LandscapeCard");
    continueButton = &AddRect("OkButton", {170, 73}, {}, &page->GetGameObject())->GetGameObject();
    screen->continueButton = continueButton;
  }
  ~SettingsScreenTest() override { Audio::GameAudio::ResetCaches(); }

  // Makes a card with a ring child but no CanvasGroup and no card art. A group found on a card
  // later was therefore added by the screen when it faded or unfaded that card.
  Engine::Image* Card(const std::string& name) {
    Engine::RectTransform* card = AddRect(name, {190, 190}, {}, &page->GetGameObject());
    AddRect("SelectRing", {200, 200}, {}, &card->GetGameObject());
    return card->GetGameObject().AddComponent<Engine::Image>();
  }
  // Call this only after a choice has been made for the card's group: until then the card has no
  // CanvasGroup and the lookup has nothing to dereference.
  static float Opacity(Engine::Image* card) { return card->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha; }
  static bool Ringed(Engine::Image* card) { return card->GetGameObject().FindChild("SelectRing")->ActiveSelf(); }

  Engine::RectTransform* page = nullptr;
  SettingsScreen* screen = nullptr;
  Engine::GameObject* continueButton = nullptr;
  // Setting and value pairs in the order they were reported. Tests clear the list before a step
  // when they want to count that step's reports alone.
  std::vector<std::pair<std::string, std::string>> logged;
};

// Follows one id through everything a selection touches: current mode, stored number, log entry,
// card highlight and the static joystick query.
TEST_F(SettingsScreenTest, SchemeIdsSelectStoreHighlightAndLog) {
  struct Case {
    const char* id;
    ControlScheme::Mode mode;
    const char* value;
  };
  // Two ids lead to the same mode: both "Swipe" and "Arrow" select Mode::Arrow and are logged as
  // "swipe". They are kept apart by "Joystick", so each case has to change the mode left by the
  // one before it, and a call that did nothing would fail.
  for (const Case c : {Case{"Classic", ControlScheme::Mode::Classic, "classic"}, Case{"Swipe", ControlScheme::Mode::Arrow, "swipe"},
                       Case{"Joystick", ControlScheme::Mode::Joystick, "joystick"}, Case{"Arrow", ControlScheme::Mode::Arrow, "swipe"}}) {
    SCOPED_TRACE(c.id);
    logged.clear();
    screen->SelectControlScheme(c.id);
    EXPECT_EQ(ControlScheme::Current(), c.mode);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("control_scheme", -1), static_cast<int>(c.mode));
    // Fatal on purpose, because the next line reads the first entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], std::make_pair(std::string("control_scheme"), std::string(c.value)));
    EXPECT_FLOAT_EQ(Opacity(screen->swipeCard), c.mode == ControlScheme::Mode::Arrow ? 1.0f : SettingsScreen::UnselectedAlpha);
    EXPECT_FLOAT_EQ(Opacity(screen->classicCard), c.mode == ControlScheme::Mode::Classic ? 1.0f : SettingsScreen::UnselectedAlpha);
    EXPECT_EQ(Ringed(screen->joystickCard), c.mode == ControlScheme::Mode::Joystick);
    EXPECT_EQ(SettingsScreen::IsJoystickControl(), c.mode == ControlScheme::Mode::Joystick);
  }
  logged.clear();
  // Ids are matched exactly, including case. The mode is already Arrow from the last case, so the
  // check on the mode could not tell whether lower-case "swipe" was accepted; the empty log is
  // what shows that it was ignored.
  screen->SelectControlScheme("Gamepad");
  screen->SelectControlScheme("swipe");
  EXPECT_EQ(ControlScheme::Current(), ControlScheme::Mode::Arrow);
  EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsScreenTest, OpenShowsThePreviewWallsAndTheChosenPracticeControlsAndTheContinueButtonFollowsTheBackButton) {
  screen->practiceSwipeArea = runtime->GetScene().CreateObject("PracticeSwipeArea");
  // Hidden first, so that Open has to switch it on for the joystick scheme instead of finding it
  // already visible.
  screen->practiceJoystick->SetActive(false);
  screen->Open();
  EXPECT_TRUE(screen->previewWalls->ActiveSelf());
  EXPECT_TRUE(screen->practiceJoystick->ActiveSelf());
  EXPECT_FALSE(screen->practiceSwipeArea->ActiveSelf());
  EXPECT_TRUE(continueButton->ActiveSelf());
  // Choosing a scheme while the page is open swaps the practice controls at once, without closing
  // and reopening.
  screen->SelectControlScheme("Swipe");
  EXPECT_FALSE(screen->practiceJoystick->ActiveSelf());
  EXPECT_TRUE(screen->practiceSwipeArea->ActiveSelf());
  screen->Close();
  EXPECT_FALSE(screen->previewWalls->ActiveSelf());
  EXPECT_FALSE(screen->practiceSwipeArea->ActiveSelf());

  // The back button is added only after the page has been opened once, so the second Open must
  // look for it again. With a back button present the continue button is hidden.
  AddRect("BackButton", {80, 80}, {}, &page->GetGameObject());
  screen->Open();
  EXPECT_FALSE(continueButton->ActiveSelf());
}

// The privacy button is asked about each time the page opens: consent can become required later.
TEST_F(SettingsScreenTest, ThePrivacyButtonShowsOnlyWhileTheOptionsAreRequired) {
  screen->privacyButton = runtime->GetScene().CreateObject("PrivacyButton");
  screen->Open();
  EXPECT_FALSE(screen->privacyButton->ActiveSelf()) << "no hook: no adverts";
  bool required = true;
  // Captures the local by reference, so changing the variable below changes the answer the page
  // gets at its next Open.
  screen->PrivacyOptionsRequired = [&required] { return required; };
  screen->Open();
  EXPECT_TRUE(screen->privacyButton->ActiveSelf());
  required = false;
  screen->Open();
  EXPECT_FALSE(screen->privacyButton->ActiveSelf());
}

// Checks the two signs of a chosen card in turn: opacity after choosing portrait, the ring after
// going back to landscape.
TEST_F(SettingsScreenTest, OrientationCardsFollowTheStoredChoice) {
  screen->SelectPortrait(true);
  EXPECT_TRUE(OrientationController::PortraitChosen());
  EXPECT_FLOAT_EQ(Opacity(screen->portraitCard), 1.0f);
  EXPECT_FLOAT_EQ(Opacity(screen->landscapeCard), SettingsScreen::UnselectedAlpha);
  screen->SelectPortrait(false);
  EXPECT_FALSE(OrientationController::PortraitChosen());
  EXPECT_TRUE(Ringed(screen->landscapeCard));
  EXPECT_FALSE(Ringed(screen->portraitCard));
}

TEST_F(SettingsScreenTest, CardArtSwapsItsPictureAndShowsItsBadgeOnlyWhenChosen) {
  auto texture = std::make_shared<Engine::Texture>("card", 4, 4);
  // Both sprites show the same area of the same texture. Only their addresses differ, and those
  // are what the checks compare.
  const Engine::Sprite off("off", texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
  const Engine::Sprite on("on", texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
  // Added before any selection is made. A selection on a card without art gives it a CanvasGroup,
  // and the last check of this test expects none.
  auto* art = screen->classicCard->GetGameObject().AddComponent<SettingsCardArt>();
  art->offSprite = &off;
  art->onSprite = &on;
  art->checkBadge = &AddRect("Check", {30, 30}, {}, &screen->classicCard->GetGameObject())->GetGameObject();

  screen->SelectControlScheme("Classic");
  EXPECT_EQ(screen->classicCard->SpriteSource, &on);
  EXPECT_TRUE(art->checkBadge->ActiveSelf());
  // The badge takes over from the ring: a card with art stays without a ring even while it is
  // chosen.
  EXPECT_FALSE(Ringed(screen->classicCard));
  screen->SelectControlScheme("Joystick");
  EXPECT_EQ(screen->classicCard->SpriteSource, &off);
  EXPECT_FALSE(art->checkBadge->ActiveSelf());
  // A card with art is never faded.
  EXPECT_EQ(screen->classicCard->GetGameObject().GetComponent<Engine::CanvasGroup>(), nullptr);
}

TEST_F(SettingsScreenTest, AudioToggleFlipsItsChannelLogsAndShowsTheState) {
  Engine::RectTransform* music = AddRect("MusicToggle", {80, 80});
  music->GetGameObject().AddComponent<Engine::Image>();
  auto* button = music->GetGameObject().AddComponent<Engine::Button>();
  Engine::GameObject* slash = &AddRect("Slash", {80, 8}, {}, &music->GetGameObject())->GetGameObject();
  // Kept inactive while the toggle is added and given its slash, so that the activation below is
  // the first time it shows its state with the slash in place. The slash starts active and must be
  // switched off by then, because music is on.
  music->GetGameObject().SetActive(false);
  auto* toggle = music->GetGameObject().AddComponent<AudioToggleButton>();
  toggle->offSlash = slash;
  music->GetGameObject().SetActive(true);
  EXPECT_FALSE(slash->ActiveSelf());

  // The test never connects the button to the toggle, so this click works only if the toggle has
  // subscribed to it by itself.
  button->OnClick.Invoke();
  EXPECT_FALSE(Audio::GameAudio::MusicOn());
  EXPECT_TRUE(Audio::GameAudio::SoundOn());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("music_enabled", -1), 0);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], std::make_pair(std::string("music"), std::string("off")));
  EXPECT_TRUE(slash->ActiveSelf());
  // Without a pair of pictures, the off state is shown by fading the button as well as by the
  // slash.
  EXPECT_FLOAT_EQ(music->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha, 0.45f);

  // The channel is read when the toggle acts, so the same component can be pointed at the other
  // channel after it has been used.
  toggle->channel = AudioToggleButton::Channel::Sound;
  toggle->Toggle();
  EXPECT_FALSE(Audio::GameAudio::SoundOn());
  EXPECT_EQ(logged.back(), std::make_pair(std::string("sound"), std::string("off")));
}

TEST_F(SettingsScreenTest, AudioToggleWithBothPicturesSwapsThem) {
  auto texture = std::make_shared<Engine::Texture>("card", 4, 4);
  const Engine::Sprite off("off", texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
  const Engine::Sprite on("on", texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
  Engine::RectTransform* sound = AddRect("SoundToggle", {80, 80});
  auto* image = sound->GetGameObject().AddComponent<Engine::Image>();
  Engine::GameObject* icon = &AddRect("Icon", {40, 40}, {}, &sound->GetGameObject())->GetGameObject();
  auto* toggle = sound->GetGameObject().AddComponent<AudioToggleButton>();
  toggle->channel = AudioToggleButton::Channel::Sound;
  toggle->onSprite = &on;
  toggle->offSprite = &off;
  // The channel and pictures were set after the component was added to an active object, so the
  // display has to be brought up to date by hand.
  toggle->Refresh();
  EXPECT_EQ(image->SpriteSource, &on);
  // With both pictures set, the separate icon is hidden and the button's own image carries the
  // state.
  EXPECT_FALSE(icon->ActiveSelf());
  toggle->Toggle();
  EXPECT_EQ(image->SpriteSource, &off);
  // The off picture is shown at full strength, unlike the 0.45 fade of a toggle without pictures.
  EXPECT_FLOAT_EQ(sound->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha, 1.0f);
}

TEST_F(SettingsScreenTest, OrientationToggleTurnsItsIconInPortrait) {
  Engine::RectTransform* rotate = AddRect("RotateButton", {80, 80});
  rotate->GetGameObject().AddComponent<Engine::Image>();
  auto* button = rotate->GetGameObject().AddComponent<Engine::Button>();
  auto* toggle = rotate->GetGameObject().AddComponent<OrientationToggleButton>();
  toggle->icon = AddRect("Icon", {40, 40}, {}, &rotate->GetGameObject());
  // The icon was assigned after the toggle was added, so this applies the landscape rotation to it
  // before the click.
  toggle->Refresh();
  EXPECT_FLOAT_EQ(toggle->icon->GetTransform().LocalRotation(), 0.0f);
  button->OnClick.Invoke();
  EXPECT_TRUE(OrientationController::PortraitChosen());
  EXPECT_FLOAT_EQ(toggle->icon->GetTransform().LocalRotation(), 90.0f);
}

}  // namespace
}  // namespace UI
