#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backend/sdl/RunWidthTable.h"
#include "engine/backend/sdl/SdlFontSet.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine {

// UI text metrics from a TrueType font through SDL_ttf, the same font and hinting the backend
// rasterises with, so laid-out widths are the drawn widths. Whole pixel sizes are measured
// exactly; a fractional size is measured at the nearest whole size and scaled. Fonts open lazily
// per size; advances are kept per (size, bold, character), and the widths of short whole runs per
// (size, bold, run), so measuring allocates nothing once the characters and runs of a screen have
// been seen (shaping a run, in TTF_SizeUTF8, allocates HarfBuzz's buffer every time). Installed
// through `InstallFontMetrics`.
class SdlTextMeasurer : public TextMeasurer {
 public:
  explicit SdlTextMeasurer(std::filesystem::path fontFile);

  // Whether the font file opens (it is opened at one size to find out).
  bool HasFont() const;
  const std::filesystem::path& FontFile() const { return fonts.File(); }

  float LineHeight(float size) const override;
  float Ascent(float size) const override;
  float Advance(char32_t codePoint, float size, bool bold) const override;
  float Width(std::string_view utf8, float size, bool bold) const override;

  // Runs measured through the font so far, rather than found among those already measured.
  long RunsShaped() const { return runsShaped; }

 private:
  // Advances of the first characters sit in a table; the rest in a list sorted by character.
  static constexpr char32_t TableSize = 0x250;  // Basic Latin to Latin Extended-B
  struct Face {
    int Size = 0;
    bool Bold = false;
    TTF_Font* Font = nullptr;
    std::array<float, TableSize> Advances{};  // negative: not measured yet
    std::vector<std::pair<char32_t, float>> Others;
  };
  // The face for a size, and the factor from its whole pixel size to the size asked for; null
  // without a font.
  Face* FaceFor(float size, bool bold, float& scale) const;
  static float Measure(TTF_Font* font, char32_t codePoint);

  mutable Sdl::FontSet fonts;
  mutable std::vector<Face> faces;
  mutable std::size_t lastFace = 0;
  mutable std::string terminated;  // TTF_SizeUTF8 wants a terminated string
  mutable Sdl::RunWidthTable runWidths;
  mutable long runsShaped = 0;
};

}  // namespace Engine
