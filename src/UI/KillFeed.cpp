/*
 * Shows short-lived messages through one rich-text label that hangs below the leaderboard. `Add`
 * stamps each message with the unscaled time and drops the oldest beyond the limit; `LateUpdate`
 * then moves the label under the names, removes expired messages and writes the text again with
 * each one's current opacity. `Create` must supply the board, label and rectangle, which the
 * placing code checks for on each call.
 */
#include "UI/KillFeed.h"

#include <algorithm>

#include "UI/LeaderboardPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

using Engine::RectTransform;

constexpr int MinFontSize = 12;
constexpr float PlaceGap = 8.0f;

// Two upper-case digits, high half first: 200 gives "C8". Only the low eight bits of `value`
// count.
void AppendHexByte(std::string& out, int value) {
  constexpr char Digits[] = "0123456789ABCDEF";
  out.push_back(Digits[(value >> 4) & 0xF]);
  out.push_back(Digits[value & 0xF]);
}

// A point of `column`'s local space in the board's local space.
Engine::Vector2 InBoard(const RectTransform& board, const Engine::Text& column, Engine::Vector2 local) {
  return board.InverseTransformPoint(column.GetRectTransform().TransformPoint(local));
}

}  // namespace

KillFeed* KillFeed::Create(LeaderboardPanel* board) {
  if (!board || !board->nameColumn) return nullptr;
  Engine::GameObject* object = board->GetScene().CreateObject("KillFeed", &board->GetGameObject());
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // With the pivot at the top right, the position set in `PlaceUnderBoard` is that corner, and the
  // feed extends left and down from it.
  rect->Pivot = {1.0f, 1.0f};
  rect->SizeDelta = {320.0f, 90.0f};

  auto* label = object->AddComponent<Engine::Text>();
  const Engine::Text& names = *board->nameColumn;
  // Names at size 18 give 15 here; names at 14 would give 11 and are held at 12.
  label->FontSize = std::max(names.FontSize - 3, MinFontSize);
  label->Bold = names.Bold;
  label->Alignment = Engine::TextAnchor::UpperRight;
  label->HorizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  label->VerticalOverflow = Engine::VerticalWrapMode::Overflow;
  label->RichText = true;
  label->RaycastTarget = false;
  label->Tint = Engine::Color::White();
  auto* shadow = object->AddComponent<Engine::Shadow>();
  shadow->EffectColor = {0.0f, 0.0f, 0.0f, 0.7f};
  shadow->EffectDistance = {1.5f, -1.5f};

  auto* feed = object->AddComponent<KillFeed>();
  feed->board = board;
  feed->label = label;
  feed->rect = rect;
  feed->PlaceUnderBoard();
  return feed;
}

void KillFeed::Awake() {
  // `Add` appends before it trims, so the list briefly holds one line more than the limit.
  lines.reserve(MaxLines + 1);
  builder.reserve(256);
}

void KillFeed::Add(std::string_view text, std::string_view hex) {
  lines.push_back({std::string(text), std::string(hex), Engine::Time::UnscaledTime()});
  while (lines.size() > static_cast<std::size_t>(MaxLines)) lines.erase(lines.begin());
  Rebuild();
}

void KillFeed::Clear() {
  lines.clear();
  Rebuild();
}

void KillFeed::LateUpdate() {
  PlaceUnderBoard();
  if (lines.empty()) return;
  const float now = Engine::Time::UnscaledTime();
  std::erase_if(lines, [now](const Line& line) { return now - line.Born > LineSeconds + FadeSeconds; });
  // Runs even if the last line was just erased, since that is what empties the label.
  Rebuild();
}

void KillFeed::Rebuild() {
  const float now = Engine::Time::UnscaledTime();
  builder.clear();
  for (const Line& line : lines) {
    const float age = now - line.Born;
    // Full opacity up to 4.5 s, then linear: at 4.95 s it is 1 - 0.45 / 0.6 = 0.25, which becomes
    // alpha 64, written "40" after the six colour digits.
    const float opacity = age < LineSeconds ? 1.0f : Engine::Mathf::Clamp01(1.0f - (age - LineSeconds) / FadeSeconds);
    if (!builder.empty()) builder.push_back('\n');
    builder.append("<color=#").append(line.Hex);
    AppendHexByte(builder, Engine::Mathf::RoundToInt(opacity * 255.0f));
    builder.append(">").append(line.Text).append("</color>");
  }
  if (label) label->SetText(builder);
}

void KillFeed::PlaceUnderBoard() {
  if (!board || !rect || !board->nameColumn) return;
  const auto* boardRect = board->GetGameObject().GetComponent<RectTransform>();
  if (!boardRect) return;
  Engine::Text& names = *board->nameColumn;
  // The feed's top-right corner goes a gap below the bottom of the names (their text starts at the
  // top of their rectangle) and flush with the right end of the scores.
  const Engine::Rect nameRect = names.GetRectTransform().GetRect();
  // The board may grow or shrink with its rows, so the text's preferred height is used, not the
  // rectangle's.
  const float y = InBoard(*boardRect, names, {0.0f, nameRect.y + nameRect.height}).y - names.PreferredHeight() - PlaceGap;
  float x = 0.0f;
  if (Engine::Text* scores = board->scoreColumn) {
    const float left = scores->GetRectTransform().GetRect().x;
    // Left edge plus text width is the right end of the scores; without a score column x stays 0.
    x = InBoard(*boardRect, *scores, {left + scores->PreferredWidth(), 0.0f}).x;
  }
  rect->SetLocalPosition({x, y});
}

}  // namespace UI
