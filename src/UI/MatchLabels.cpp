/*
 * Keeps the score, kills, rank, final score and best score labels of a match up to date. `Create`
 * is given the two score labels and copies the others from them, so style and effects carry over;
 * it has to run first, and the update methods do nothing while their label is missing. The score,
 * kills and final score methods remember the number last shown and return early if it is
 * unchanged. Most texts are put together in one shared `builder`, which each writer starts afresh.
 * The placing methods read the source labels' current rectangles, so they must run again when the
 * layout moves those.
 */
#include "UI/MatchLabels.h"

#include <algorithm>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "UI/NumberText.h"
#include "UI/OrientationController.h"
#include "UI/OrientationLayout.h"
#include "UI/SafeColumnFit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

using Engine::RectTransform;
using Engine::Text;
using Engine::Vector2;

constexpr float BestScoreSizeFactor = 0.84f;
constexpr float BestScoreOpacityFactor = 0.75f;
constexpr float KillsSizeFactor = 0.8f;

// A new label under `parent` that looks and sits like `source`: text settings, rectangle, scale
// and shadow effects. Components that pose `source` per orientation are not carried over.
Text& CopyLabel(const Text& source, Engine::GameObject& parent, const char* name) {
  const Engine::GameObject& from = source.GetGameObject();
  Engine::GameObject* object = parent.GetScene().CreateObject(name, &parent);
  auto* copy = object->AddComponent<Text>();
  copy->SetText(source.GetText());
  copy->FontSize = source.FontSize;
  copy->Bold = source.Bold;
  copy->Alignment = source.Alignment;
  copy->RichText = source.RichText;
  copy->LineSpacing = source.LineSpacing;
  copy->HorizontalOverflow = source.HorizontalOverflow;
  copy->VerticalOverflow = source.VerticalOverflow;
  copy->ResizeTextForBestFit = source.ResizeTextForBestFit;
  copy->ResizeTextMinSize = source.ResizeTextMinSize;
  copy->ResizeTextMaxSize = source.ResizeTextMaxSize;
  copy->Tint = source.Tint;
  copy->RaycastTarget = source.RaycastTarget;

  const RectTransform& sourceRect = source.GetRectTransform();
  RectTransform& rect = copy->GetRectTransform();
  rect.SetAnchors(sourceRect.AnchorMin, sourceRect.AnchorMax);
  rect.Pivot = sourceRect.Pivot;
  rect.AnchoredPosition = sourceRect.AnchoredPosition;
  rect.SizeDelta = sourceRect.SizeDelta;
  object->GetTransform().SetLocalScale(from.GetTransform().LocalScale());

  for (const auto& component : from.Components()) {
    const auto* shadow = dynamic_cast<const Engine::Shadow*>(component.get());
    if (!shadow) continue;
    // `Outline` derives from `Shadow`, so the cast above finds both; without this test an outline
    // would be copied as a plain shadow.
    Engine::Shadow* effect = dynamic_cast<const Engine::Outline*>(shadow) ? object->AddComponent<Engine::Outline>()
                                                                            : object->AddComponent<Engine::Shadow>();
    effect->EffectColor = shadow->EffectColor;
    effect->EffectDistance = shadow->EffectDistance;
    effect->UseGraphicAlpha = shadow->UseGraphicAlpha;
  }
  return *copy;
}

// A label whose rectangle is a point at the centre of its parent: its text runs from that point
// (left-aligned) or up to it (right-aligned), whatever its length.
void MakePointLabel(Text& label) {
  RectTransform& rect = label.GetRectTransform();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.Pivot = {0.5f, 0.5f};
  rect.SizeDelta = {0.0f, 0.0f};
  // The rectangle has no size, so wrapping, cutting or best-fit sizing would leave the text no
  // room.
  label.HorizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  label.VerticalOverflow = Engine::VerticalWrapMode::Overflow;
  label.ResizeTextForBestFit = false;
}

// The middle of the left edge of `label`'s rectangle, in canvas space.
Vector2 LeftMiddle(const Text& label) {
  const Engine::Rect r = label.GetRectTransform().GetRect();
  return label.GetRectTransform().TransformPoint({r.x, r.y + r.height / 2.0f});
}

}  // namespace

void MatchLabels::Create(Text& score, Text& finalScore, RectTransform& hudPanel) {
  scoreLabel = &score;
  finalScoreLabel = &finalScore;
  builder.reserve(64);
  // Stays hidden until `UpdateFinalScore` has a number to show. The copy made below does not take
  // over the active state.
  finalScore.GetGameObject().SetActive(false);

  Engine::GameObject* finalParent = finalScore.GetGameObject().Parent();
  bestScoreLabel = &CopyLabel(finalScore, finalParent ? *finalParent : hudPanel.GetGameObject(), "BestScoreLabel");
  // Directly after the final score among its siblings.
  bestScoreLabel->GetGameObject().SetSiblingIndex(finalScore.GetGameObject().SiblingIndex() + 1);
  // A final score at size 50 gives 42.
  bestScoreLabel->FontSize = Engine::Mathf::RoundToInt(static_cast<float>(finalScore.FontSize) * BestScoreSizeFactor);
  bestScoreLabel->Tint.a = finalScore.Tint.a * BestScoreOpacityFactor;
  RefreshBestScoreLabel();

  killsLabel = &CopyLabel(score, hudPanel.GetGameObject(), "KillsLabel");
  MakePointLabel(*killsLabel);
  killsLabel->SetText("Kills : 0");
  rankLabel = &CopyLabel(score, hudPanel.GetGameObject(), "RankLabel");
  MakePointLabel(*rankLabel);
  rankLabel->SetText("");
  // Needs all three labels, so it comes after both copies.
  PlaceKillsAndRank();
}

void MatchLabels::Write(Text& label, const char* prefix, int value) {
  builder.assign(prefix);
  AppendNumber(builder, value);
  label.SetText(builder);
}

void MatchLabels::UpdateScore(int currentScore) {
  if (!scoreLabel || currentScore == shownScore) return;
  shownScore = currentScore;
  Write(*scoreLabel, "Your Score : ", currentScore);
}

// Positions are set in canvas space, since the score label need not share a parent with the two
// copies. Kills go one line below the score. In portrait the rank takes the line below that, at
// the same size; otherwise it sits on the score's own line at the right, at the score's size.
void MatchLabels::PlaceKillsAndRank() {
  if (!scoreLabel || !killsLabel || !rankLabel) return;
  const Vector2 scoreLine = LeftMiddle(*scoreLabel);
  killsLabel->Alignment = Engine::TextAnchor::MiddleLeft;
  killsLabel->FontSize = Engine::Mathf::RoundToInt(static_cast<float>(scoreLabel->FontSize) * KillsSizeFactor);
  RectTransform& kills = killsLabel->GetRectTransform();
  kills.SetPosition({scoreLine.x, scoreLine.y - LineSpacing});

  RectTransform& rank = rankLabel->GetRectTransform();
  if (OrientationController::IsPortraitLayout()) {
    rankLabel->Alignment = Engine::TextAnchor::MiddleLeft;
    rankLabel->FontSize = killsLabel->FontSize;
    rank.SetPosition({scoreLine.x, scoreLine.y - 2.0f * LineSpacing});
  } else {
    rankLabel->Alignment = Engine::TextAnchor::MiddleRight;
    rankLabel->FontSize = scoreLabel->FontSize;
    const Engine::Rect safe = OrientationController::SafeArea();
    // The safe area is in pixels and has to be converted before it is mixed with canvas positions;
    // only x is used, so the y passed in does not matter.
    const float safeRight = OrientationController::PixelToCanvas({safe.x + safe.width, 0.0f}).x;
    rank.SetPosition({safeRight - RankEdgeMargin, scoreLine.y});
  }
}

void MatchLabels::UpdateRank(bool onlineMatch, const Core::MatchDirector& director) {
  if (!rankLabel) return;
  // Comes before the early returns, so the label is shown or hidden correctly even when there is
  // no player or the match is not running.
  rankLabel->GetGameObject().SetActive(!onlineMatch);
  const Gameplay::SnakeActor* player = director.Player;
  if (onlineMatch || !player || Core::GameFlowController::State() != Core::GameState::Playing) return;
  const float now = Engine::Time::UnscaledTime();
  // Checked after the other conditions, so time is not used up by calls that could not count.
  // Unscaled time keeps the interval the same at any game speed.
  if (now < nextRankUpdate) return;
  nextRankUpdate = now + RankRefreshSeconds;

  // The rank is one more than the number of living snakes with a strictly higher score, so ties
  // share the better place. With the player at 50 and others at 70, 50, 30 and a dead one at 90,
  // `higher` is 1 and `living` is 4: "2 / 4". The player counts as living whatever its own state.
  int higher = 0;
  int living = 1;  // the player
  for (const Gameplay::SnakeActor* snake : director.Snakes) {
    if (snake == player || snake->IsDead) continue;
    ++living;
    if (snake->Score > player->Score) ++higher;
  }
  const int rank = 1 + higher;
  builder.assign("Your Rank : ");
  AppendNumber(builder, rank);
  builder.append(" / ");
  AppendNumber(builder, std::max(rank, living));
  rankLabel->SetText(builder);
}

void MatchLabels::UpdateKills(int matchKills) {
  if (!killsLabel || matchKills == shownKills) return;
  shownKills = matchKills;
  Write(*killsLabel, "Kills : ", matchKills);
}

// Puts the best score at an offset from the final score while that is shown, and exactly in its
// place while it is hidden.
void MatchLabels::PlaceBestScoreLabel() {
  if (!finalScoreLabel || !bestScoreLabel) return;
  Engine::GameObject& finalObject = finalScoreLabel->GetGameObject();
  const bool finalShown = finalObject.ActiveSelf();
  // While hidden the label is not posed by the layout, yet the best score takes its place.
  if (auto* pose = finalObject.GetComponent<OrientationLayout>(); pose && !finalShown) pose->Apply();
  const Engine::Vector3 scale = finalObject.GetTransform().LocalScale();
  bestScoreLabel->GetGameObject().GetTransform().SetLocalScale(scale);
  const RectTransform& finalRect = finalScoreLabel->GetRectTransform();
  RectTransform& best = bestScoreLabel->GetRectTransform();
  best.AnchoredPosition = finalRect.AnchoredPosition;
  // The offset is scaled with the label, so the spacing keeps its proportion when a layout shrinks
  // the text.
  if (finalShown) best.AnchoredPosition.y += BestScoreOffsetY * scale.y;
  Engine::GameObject* parent = finalObject.Parent();
  if (auto* fit = parent ? parent->GetComponent<SafeColumnFit>() : nullptr; fit && !fit->IsFitting()) fit->Fit();
}

// Returns true only if the number changed, and then also shows the label. That alters where the
// best score belongs, so `PlaceBestScoreLabel` has to run afterwards.
bool MatchLabels::UpdateFinalScore(int finalScore) {
  if (!finalScoreLabel || finalScore == shownFinalScore) return false;
  shownFinalScore = finalScore;
  Write(*finalScoreLabel, "Your Score :  ", finalScore);
  finalScoreLabel->GetGameObject().SetActive(true);
  return true;
}

void MatchLabels::RefreshBestScoreLabel() {
  if (!bestScoreLabel) return;
  // With nothing saved this is 0, and the label is hidden below. The value is read only here, so a
  // newly saved best appears after the next call.
  const int best = Engine::PlayerPrefs::GetInt(BestScoreKey, 0);
  Write(*bestScoreLabel, "Best Score: ", best);
  bestScoreLabel->GetGameObject().SetActive(best > 0);
  PlaceBestScoreLabel();
}

}  // namespace UI
