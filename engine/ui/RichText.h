#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// A stretch of source text with one style. `Size` 0 and `HasTint` false mean the text's own.
struct RichTextSpan {
  std::size_t Offset = 0;
  std::size_t Length = 0;
  bool HasTint = false;
  Color Tint;
  int Size = 0;
  bool Bold = false;
};

// Splits UI text into styled spans. The tags <color=#RRGGBB>, <color=#RRGGBBAA>, <size=N> and <b>
// with their closing tags change the style of what follows and nest; a tag that is malformed,
// unknown, closes nothing or nests too deep stays visible text, as does everything when `rich` is
// off. Line feeds stay in the spans. `spans` is replaced and keeps its capacity.
struct RichText {
  static void Parse(std::string_view text, bool rich, std::vector<RichTextSpan>& spans);
};

}  // namespace Engine
