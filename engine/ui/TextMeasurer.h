#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Engine {

// Font metrics for laying out UI text, in the same units as the size asked for (a size of N
// gives widths as a font of N pixels would). The backend installs one over the game's font; until
// then, and in unit tests, a `MonospaceTextMeasurer` stands in. Installing a measurer makes all
// text lay itself out again.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Distance between the baselines of two lines set solid.
  virtual float LineHeight(float size) const = 0;
  // Height of the tallest glyphs above the baseline.
  virtual float Ascent(float size) const = 0;
  // Horizontal advance of one character.
  virtual float Advance(char32_t codePoint, float size, bool bold) const = 0;
  // Width of a whole run; the sum of the advances unless the font kerns.
  virtual float Width(std::string_view utf8, float size, bool bold) const;

  static void Install(std::shared_ptr<const TextMeasurer> measurer);
  static const TextMeasurer& Current();
  // Changes with every `Install`, so cached layouts know to rebuild.
  static std::uint32_t Generation() { return generation; }

 private:
  static inline std::shared_ptr<const TextMeasurer> installed;
  static inline std::uint32_t generation = 0;
};

}  // namespace Engine
