/*
 * Builds the two screens once, on first use, and refills the same widgets from the service at each
 * opening. `Update` polls for a screen request, so one made elsewhere is carried out in this
 * component's own update. `Open` then builds if needed, picks the page, fills it and shows the
 * canvas; `Close` only hides it. What is shown is a snapshot: nothing refreshes it until the next
 * `Open`.
 */
#include "platform/gameservices/GameServicesScreens.h"

#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ui/OverlayWidgets.h"

namespace Platform {
namespace {

using Engine::TextAnchor;
using Screen = DesktopGameServices::Screen;
namespace W = OverlayWidgets;

constexpr Engine::Color Sheet{0.13f, 0.14f, 0.17f, 1.0f};
constexpr Engine::Color Row{0.19f, 0.2f, 0.24f, 1.0f};
constexpr Engine::Color Green{0.2f, 0.66f, 0.33f, 1.0f};
constexpr Engine::Color Grey{0.62f, 0.64f, 0.68f, 1.0f};
constexpr Engine::Color Gold{1.0f, 0.82f, 0.3f, 1.0f};
// These three fix how many widgets `Build` makes, and the fill methods walk those widgets, so
// entries past them are not drawn. Ten rows 42 high with gaps of 5 take 465 of the sheet's 580.
constexpr int AchievementRows = 10;
constexpr int BoardLines = 8;
constexpr int Boards = 2;
constexpr float RowHeight = 42.0f;

// Day, short month name and year in local time. The buffer starts empty, so the result is empty
// when `localtime_r` can't convert the time.
std::string DateOf(std::chrono::system_clock::time_point at) {
  const std::time_t time = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&time, &local)) std::strftime(text, sizeof text, "%d %b %Y", &local);
  return text;
}

}  // namespace

GameServicesScreens* GameServicesScreens::Install(Engine::Scene& scene, std::shared_ptr<DesktopGameServices> service) {
  auto* screens = scene.CreateObject("GameServicesScreens")->AddComponent<GameServicesScreens>();
  // Set only once the component exists, which is why `Update` and `Open` check for a missing
  // service.
  screens->service = std::move(service);
  return screens;
}

void GameServicesScreens::Update() {
  if (!service) return;
  // None means nothing was asked for, so an open screen stays as it is.
  if (const Screen asked = service->TakeScreenRequest(); asked != Screen::None) Open(asked);
}

// Runs once, from the first `Open`; a second run would append another set of widgets to the
// vectors.
void GameServicesScreens::Build() {
  Engine::Scene& scene = GetScene();
  root = W::Canvas(scene, "GameServicesCanvas", 200);
  Engine::GameObject* sheet = W::Box(scene, root, "Sheet", {0.5f, 0.5f}, {0, 0}, {580, 580}, Sheet);
  title = W::Label(scene, sheet, "Title", {0.5f, 1.0f}, {0, -26}, {540, 40}, 26, TextAnchor::MiddleLeft);
  title->Bold = true;
  Engine::Button* done = W::TextButton(scene, sheet, "DoneButton", "Done", {1.0f, 1.0f}, {-60, -26}, {96, 36}, Green);
  // The listener keeps a bare `this`, so the button must not outlive this component.
  done->OnClick.AddListener([this] { Close(); });

  achievementsPage = scene.CreateObject("Achievements", sheet);
  for (int i = 0; i < AchievementRows; ++i) {
    // Rows step down by 47: the first sits at 198, the tenth at 198 - 9 * 47 = -225.
    const float y = 198.0f - static_cast<float>(i) * (RowHeight + 5.0f);
    Engine::GameObject* row = W::Box(scene, achievementsPage, "Row", {0.5f, 0.5f}, {0, y}, {548, RowHeight}, Row);
    achievementRows.push_back({W::Label(scene, row, "Name", {0.5f, 0.5f}, {-86, 9}, {360, 20}, 16, TextAnchor::MiddleLeft),
                               W::Label(scene, row, "Description", {0.5f, 0.5f}, {-86, -10}, {360, 18}, 12, TextAnchor::MiddleLeft, Grey),
                               W::Label(scene, row, "Status", {0.5f, 0.5f}, {184, 0}, {170, 20}, 13, TextAnchor::MiddleRight)});
    achievementRows.back().name->Bold = true;
  }

  leaderboardsPage = scene.CreateObject("Leaderboards", sheet);
  for (int b = 0; b < Boards; ++b) {
    // The columns are 280 apart and 268 wide, which leaves a gap of 12. There are only two
    // positions, so a third board would land on the second.
    const float x = b == 0 ? -140.0f : 140.0f;
    Engine::GameObject* column = W::Box(scene, leaderboardsPage, "Board", {0.5f, 0.5f}, {x, -20}, {268, 500}, Row);
    boardTitles.push_back(W::Label(scene, column, "Name", {0.5f, 1.0f}, {0, -22}, {248, 30}, 20, TextAnchor::MiddleCenter, Gold));
    boardTitles.back()->Bold = true;
    boardLines.emplace_back();
    for (int i = 0; i < BoardLines; ++i) {
      // Lines run from -66 down to -66 - 7 * 44 = -374, measured from the column's top anchor.
      boardLines.back().push_back(
          W::Label(scene, column, "Entry", {0.5f, 1.0f}, {0, -66 - static_cast<float>(i) * 44.0f}, {236, 30}, 16, TextAnchor::MiddleLeft));
    }
    boardRanks.push_back(W::Label(scene, column, "YourRank", {0.5f, 0.0f}, {0, 26}, {248, 30}, 17, TextAnchor::MiddleCenter, Gold));
  }
}

void GameServicesScreens::Open(Screen screen) {
  if (screen == Screen::None || !service) return;
  if (!root) Build();
  showing = screen;
  achievementsPage->SetActive(screen == Screen::Achievements);
  leaderboardsPage->SetActive(screen == Screen::Leaderboards);
  if (screen == Screen::Achievements) {
    ShowAchievements();
  } else {
    ShowLeaderboards();
  }
  // Shown last, once the page holds its new texts.
  root->SetActive(true);
}

void GameServicesScreens::Close() {
  showing = Screen::None;
  // `root` is still null when no screen has been opened yet.
  if (root) root->SetActive(false);
}

void GameServicesScreens::ShowAchievements() {
  const std::vector<AchievementView> achievements = service->Achievements();
  int unlocked = 0;
  for (std::size_t i = 0; i < achievementRows.size(); ++i) {
    const AchievementRow& row = achievementRows[i];
    // The label's parent is the row's box, so this hides or brings back the whole row. With 7
    // achievements, rows 0 to 6 show and rows 7 to 9 are hidden.
    row.name->GetGameObject().Parent()->SetActive(i < achievements.size());
    if (i >= achievements.size()) continue;
    const AchievementView& achievement = achievements[i];
    row.name->SetText(achievement.Name);
    row.description->SetText(achievement.Description);
    row.status->SetText(achievement.UnlockedAt ? "Unlocked " + DateOf(*achievement.UnlockedAt) : "Locked");
    row.status->Tint = achievement.UnlockedAt ? Gold : Grey;
    row.name->Tint = achievement.UnlockedAt ? Engine::Color::White() : Grey;
    unlocked += achievement.UnlockedAt ? 1 : 0;
  }
  title->SetText("Achievements  " + std::to_string(unlocked) + "/" + std::to_string(achievements.size()));
}

void GameServicesScreens::ShowLeaderboards() {
  title->SetText("Leaderboards");
  const std::vector<LeaderboardView> boards = service->Leaderboards(BoardLines);
  for (std::size_t b = 0; b < boardTitles.size(); ++b) {
    const bool present = b < boards.size();
    boardTitles[b]->GetGameObject().Parent()->SetActive(present);
    if (!present) continue;
    boardTitles[b]->SetText(boards[b].Name);
    for (std::size_t i = 0; i < boardLines[b].size(); ++i) {
      Engine::Text* line = boardLines[b][i];
      // A shorter list has to blank the remaining lines, or entries from an earlier opening would
      // stay on screen.
      if (i >= boards[b].Top.size()) {
        line->SetText("");
        continue;
      }
      const LeaderboardView::Entry& entry = boards[b].Top[i];
      line->SetText(std::to_string(entry.Rank) + ".  " + entry.Player + "    " + std::to_string(entry.Score));
      // White is set explicitly because the same line may have been gold at the last opening.
      line->Tint = entry.IsPlayer ? Gold : Engine::Color::White();
    }
    // A rank of 0 or less counts as no score. Rank 12 with a best of 900 reads "Your rank: #12
    // (900)".
    boardRanks[b]->SetText(boards[b].PlayerRank > 0
                               ? "Your rank: #" + std::to_string(boards[b].PlayerRank) + "  (" + std::to_string(boards[b].PlayerBest) + ")"
                               : "No score yet");
  }
}

}  // namespace Platform
