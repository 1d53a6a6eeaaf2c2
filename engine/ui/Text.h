#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UI label: its text laid out in the rectangle by the installed `TextMeasurer` (see
// `TextLayout` for the rules), in `Tint` unless rich-text colour tags say otherwise, with the
// `Shadow` / `Outline` effects on its object drawn beneath. Sizes are canvas units. The layout is
// cached and rebuilt only when the text, a setting, the rectangle or the measurer changes.
// Preferred sizes use `FontSize` (not the best fit): the width of the longest line without
// wrapping, and the height of the text wrapped (if it wraps) at the rectangle's width.
class Text : public Graphic {
 public:
  const std::string& GetText() const { return text; }
  void SetText(std::string_view value);

  float PreferredWidth();
  float PreferredHeight();
  // The layout for the current rectangle.
  const TextLayout& Layout();

  void AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper& scratch) override;

  int FontSize = 14;
  bool Bold = false;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool RichText = true;
  float LineSpacing = 1.0f;
  HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
  bool ResizeTextForBestFit = false;
  int ResizeTextMinSize = 10;
  int ResizeTextMaxSize = 40;

 private:
  // A layout with the inputs it was built from.
  struct CachedLayout {
    TextLayout Result;
    TextLayout::Settings Inputs;
    std::uint64_t TextVersion = 0;
    std::uint32_t MeasurerGeneration = 0;
    bool Valid = false;
  };

  TextLayout::Settings SettingsFor(const Rect& area) const;
  const TextLayout& LayoutFor(CachedLayout& cache, const TextLayout::Settings& settings);

  std::string text;
  std::uint64_t textVersion = 0;
  CachedLayout drawn;
  CachedLayout unwrapped;  // for the preferred width
  CachedLayout wrapped;    // for the preferred height
};

}  // namespace Engine
