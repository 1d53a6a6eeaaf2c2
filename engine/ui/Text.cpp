/*
 * Turns the label's fields into layout settings, keeps the resulting layouts cached and sends
 * their runs to the draw list. Every layout request passes through `LayoutFor`, which rebuilds
 * when its inputs have changed. Drawing and the two preferred sizes have a cache each, because
 * their settings differ and a shared one would be rebuilt at each switch between them.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
namespace {

// Room enough for any line, for measuring without wrapping.
constexpr float Unbounded = 1.0e9f;

}  // namespace

void Text::SetText(std::string_view value) {
  // Setting equal text leaves the version alone, so the cached layouts stay valid.
  if (value == text) return;
  text.assign(value);
  ++textVersion;
}

TextLayout::Settings Text::SettingsFor(const Rect& area) const {
  TextLayout::Settings s;
  s.Area = area;
  s.FontSize = FontSize;
  s.Bold = Bold;
  s.Rich = RichText;
  s.Alignment = Alignment;
  s.LineSpacing = LineSpacing;
  s.Wrap = HorizontalOverflow == HorizontalWrapMode::Wrap;
  s.Truncate = VerticalOverflow == VerticalWrapMode::Truncate;
  s.BestFit = ResizeTextForBestFit;
  s.MinSize = ResizeTextMinSize;
  s.MaxSize = ResizeTextMaxSize;
  return s;
}

const TextLayout& Text::LayoutFor(CachedLayout& cache, const TextLayout::Settings& settings) {
  const std::uint32_t generation = TextMeasurer::Generation();
  // The version number stands in for comparing the whole string, and the generation catches a
  // change of measurer.
  if (!cache.Valid || cache.TextVersion != textVersion || cache.MeasurerGeneration != generation ||
      !(cache.Inputs == settings)) {
    cache.Result.Build(text, settings, TextMeasurer::Current());
    cache.Inputs = settings;
    cache.TextVersion = textVersion;
    cache.MeasurerGeneration = generation;
    cache.Valid = true;
  }
  return cache.Result;
}

const TextLayout& Text::Layout() { return LayoutFor(drawn, SettingsFor(GetRectTransform().GetRect())); }

float Text::PreferredWidth() {
  TextLayout::Settings s = SettingsFor({0.0f, 0.0f, Unbounded, Unbounded});
  s.Wrap = false;
  s.Truncate = false;
  s.BestFit = false;
  // Pinned so that changing `Alignment` does not invalidate this measurement.
  s.Alignment = TextAnchor::UpperLeft;
  return LayoutFor(unwrapped, s).Width();
}

float Text::PreferredHeight() {
  const Rect area = GetRectTransform().GetRect();
  // Keeps the real width, where lines wrap, but lifts the height limit so that the full text is
  // measured.
  TextLayout::Settings s = SettingsFor({0.0f, 0.0f, area.width, Unbounded});
  s.Truncate = false;
  s.BestFit = false;
  s.Alignment = TextAnchor::UpperLeft;
  return LayoutFor(wrapped, s).Height();
}

void Text::AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper&) {
  const TextLayout& layout = LayoutFor(drawn, SettingsFor(state.LocalRect));
  if (layout.Runs().empty()) return;
  const Affine2& map = state.LocalToPixels;
  // The length of the mapped Y axis is the vertical scale whatever the rotation; at a length of 2,
  // a 14-unit font is drawn at 28 pixels.
  const float pixelsPerUnit = map.Y.Magnitude();
  const Color stateTint = StateTint();
  auto tintOf = [&](const TextLayout::Run& run) {
    const Color c = run.HasTint ? run.Tint : Tint;
    return Color{c.r * stateTint.r, c.g * stateTint.g, c.b * stateTint.b, c.a * stateTint.a};
  };
  const std::string_view source = text;
  // Effects are added before the text itself so that they lie beneath it.
  for (const auto& component : GetGameObject().Components()) {
    const auto* effect = dynamic_cast<const Shadow*>(component.get());
    if (!effect || !effect->Enabled()) continue;
    for (int copy = 0; copy < effect->CopyCount(); ++copy) {
      const Vector2 offset = effect->CopyOffset(copy);
      for (const TextLayout::Run& run : layout.Runs()) {
        Color c = effect->EffectColor;
        // Uses the run's final alpha, state tint included, so a shadow fades with its text: 0.5
        // under text at 0.5 gives 0.25.
        if (effect->UseGraphicAlpha) c.a *= tintOf(run).a;
        // The offset is added before mapping, so it scales and rotates with the label.
        list.AddTextRun(source.substr(run.Offset, run.Length), map.Map(run.Baseline + offset),
                        static_cast<float>(run.Size) * pixelsPerUnit, c, run.Bold, state);
      }
    }
  }
  for (const TextLayout::Run& run : layout.Runs()) {
    list.AddTextRun(source.substr(run.Offset, run.Length), map.Map(run.Baseline),
                    static_cast<float>(run.Size) * pixelsPerUnit, tintOf(run), run.Bold, state);
  }
}

}  // namespace Engine
