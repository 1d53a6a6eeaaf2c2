#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine::Sdl {

// A stretch of text with one colour and one size, on line `Line` (0 = first).
struct TextRun {
  std::string_view Text;
  Color Tint;
  int Size = 0;
  int Line = 0;
};

// Splits `text` into runs for drawing. With `rich` set, the tags <color=#RRGGBB>, <color=#RRGGBBAA>,
// <size=N> and their closing tags </color> and </size> change the style of what follows (nested
// tags stack); anything else that looks like a tag stays text, as does every tag without `rich`.
// A line feed starts a new line. Empty runs are left out, so an empty line has no run. The runs
// point into `text` and replace the contents of `runs`.
void ParseRichText(std::string_view text, bool rich, Color baseTint, int baseSize, std::vector<TextRun>& runs);

}  // namespace Engine::Sdl
