/*
 * Picks and formats a line whenever the object is enabled, then poses it each frame from the
 * unscaled time since then. The last index is kept across enables so that the next pick can avoid
 * it.
 */
#include "UI/PopupMotivation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace UI {
namespace {

// The line as shown: surrounding white space and double quotes gone, upper-cased (ASCII letters,
// whatever the locale) when asked, in curly quotes when asked.
std::string Shown(std::string_view message, bool uppercase, bool quoteMarks) {
  std::string_view core = Engine::Utf8::TrimWhiteSpace(message);
  while (!core.empty() && core.front() == '"') core.remove_prefix(1);
  while (!core.empty() && core.back() == '"') core.remove_suffix(1);
  std::string text(core);
  if (uppercase) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return quoteMarks ? "\u201C" + text + "\u201D" : text;
}

}  // namespace

Engine::Text* PopupMotivation::Label() {
  if (!label) label = GetGameObject().GetComponent<Engine::Text>();
  return label;
}

void PopupMotivation::OnEnable() {
  PickMessage();
  startedAt = Engine::Time::UnscaledTime();
  // Posed at once, so the line does not appear at full size before the first update.
  Animate(0.0f);
}

void PopupMotivation::Update() { Animate((Engine::Time::UnscaledTime() - startedAt) / std::max(animationSeconds, 0.01f)); }

void PopupMotivation::PickMessage() {
  Engine::Text* text = Label();
  if (messages.empty() || !text) return;
  const int n = static_cast<int>(messages.size());
  int i = Engine::Random::Range(0, n);
  // On a repeat, steps 1 to n - 1 places onward and wraps, which cannot land on i again: with n =
  // 3 and i = 2 the result is 0 or 1.
  if (n > 1 && i == lastIndex) i = (i + Engine::Random::Range(0, n - 1) + 1) % n;
  lastIndex = i;
  text->SetText(Shown(messages[static_cast<std::size_t>(i)], uppercase, quoteMarks));
}

void PopupMotivation::Animate(float t) {
  if (!animate) return;
  t = std::clamp(t, 0.0f, 1.0f);
  // Both pieces meet at 1.08 when t is 0.6, so the scale does not jump. The fade is quicker and
  // reaches full opacity at t = 0.625.
  const float scale = t < 0.6f ? 0.85f + 0.23f * (t / 0.6f) : 1.08f - 0.08f * ((t - 0.6f) / 0.4f);
  GetTransform().SetLocalScale({scale, scale, 1.0f});
  if (Engine::Text* text = Label()) text->Tint.a = std::min(1.0f, 1.6f * t);
}

}  // namespace UI
