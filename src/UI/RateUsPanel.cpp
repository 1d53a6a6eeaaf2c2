/*
 * Asks the player to rate the game, either on a schedule counted in games played or on request.
 * TryShow checks the remote settings, the stored final answer and the next due count, while
 * ShowNow skips all three. Each answer is logged, stored and saved before the panel hides, and
 * `isOpen` makes sure that one opening takes only one answer.
 */
#include "UI/RateUsPanel.h"

#include <vector>

#include "Ads/AdsManager.h"
#include "Services/AppLinks.h"
#include "Services/FirebaseService.h"
#include "Settings/StoredSettings.h"
#include "UI/WebPageLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Saturating.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {
namespace {

using Settings::PlayerPrefsKeys;

// Placement() hands out a reference to this string, so it must outlive the call.
const std::string RateUsPlacement = "rate_us";

int GamesPlayed() { return Settings::Read(PlayerPrefsKeys::GamesPlayed); }

}  // namespace

void RateUsPanel::Awake() {
  if (rateButton) rateButton->OnClick.AddListener([this] { Rate(); });
  if (laterButton) laterButton->OnClick.AddListener([this] { Later(); });
  if (neverButton) neverButton->OnClick.AddListener([this] { Never(); });
}

const std::string& RateUsPanel::Placement() const { return RateUsPlacement; }

RateUsPanel::Config RateUsPanel::ReadConfig() const {
  const std::vector<int> remote = Services::FirebaseService::GetInts(
      Services::FirebaseService::KeyRateUs, {defaultEnabled ? 1 : 0, defaultFirstAfterGames, defaultRepeatEveryGames});
  // Values out of range fall back to the defaults. The first count may be 0, but the repeat must
  // be positive, or "later" would make the prompt due again at once.
  return {remote[0] == 1, remote[1] >= 0 ? remote[1] : defaultFirstAfterGames, remote[2] > 0 ? remote[2] : defaultRepeatEveryGames};
}

bool RateUsPanel::TryShow() {
  if (isOpen) return false;
  const Config config = ReadConfig();
  if (!config.Enabled || Settings::Read(PlayerPrefsKeys::RateUsDone) == 1) return false;
  // Until "later" has stored a count, the configured first one applies.
  if (GamesPlayed() < Engine::PlayerPrefs::GetInt(PlayerPrefsKeys::RateUsNextAt.Name, config.First)) return false;
  Open();
  LogPrompt("shown");
  return true;
}

void RateUsPanel::ShowNow() {
  if (isOpen) return;
  Open();
  LogPrompt("opened");
}

void RateUsPanel::Open() {
  isOpen = true;
  GetGameObject().SetActive(true);
  if (!group) return;
  group->Alpha = 1.0f;
  group->Interactable = true;
  group->BlocksRaycasts = true;
}

// The object stays active and only the group is made invisible and closed to input.
void RateUsPanel::Hide() {
  isOpen = false;
  if (!group) return;
  group->Alpha = 0.0f;
  group->Interactable = false;
  group->BlocksRaycasts = false;
}

void RateUsPanel::Rate() {
  if (!isOpen) return;
  AnswerForGood("rate");
  OpenStorePage();
}

void RateUsPanel::Later() {
  if (!isOpen) return;
  const Config config = ReadConfig();
  // Counted from now, not from the previous due count: with a repeat of 10, "later" after 7 games
  // means 17. The saturating sum stops at the integer limit instead of wrapping to a negative
  // count that would always be due.
  Settings::Write(PlayerPrefsKeys::RateUsNextAt, Engine::Saturating::Add(GamesPlayed(), config.Repeat));
  Engine::PlayerPrefs::Save();
  LogPrompt("later");
  Hide();
}

void RateUsPanel::Never() {
  if (isOpen) AnswerForGood("never");
}

// The scheduled prompt never comes back; the menu's button still opens the panel.
void RateUsPanel::AnswerForGood(const char* action) {
  LogPrompt(action);
  Settings::Write(PlayerPrefsKeys::RateUsDone, 1);
  Engine::PlayerPrefs::Save();
  Hide();
}

// The desktop has no store app: the store's web page opens in the browser. Coming back from it
// shows no app-open advert.
void RateUsPanel::OpenStorePage() {
  // Set before the page opens, so it is in place whenever the player returns.
  Ads::AdsManager::SuppressAppOpenOnReturn();
  OpenWebPage(Services::AppLinks::StorePage(), "[RateUs] The store page could not be opened: ", "Could not open the store page", messageToast,
              liveness);
}

void RateUsPanel::LogPrompt(const char* action) {
  using Services::FirebaseService;
  FirebaseService::LogEvent("rate_prompt", {FirebaseService::Text("action", action), FirebaseService::Int("games_played", GamesPlayed())});
}

}  // namespace UI
