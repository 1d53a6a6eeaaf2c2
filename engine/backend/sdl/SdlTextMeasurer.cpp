/*
 * Measures text through SDL_ttf at whole pixel sizes and scales the result to the size asked for.
 * Line heights, ascents, advances and widths all start at `FaceFor`, which finds or opens the font
 * and hands back the scale. Advances and run widths are cached unscaled, so sizes that round to
 * the same pixel size share them. The caches are mutable, so even const calls change shared state.
 */
#include "engine/backend/sdl/SdlTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/backend/sdl/FontMetrics.h"

namespace Engine {
namespace {

// Any size tells whether the file opens; a common UI size, so the opened font is used later.
constexpr int ProbeSize = 16;

}  // namespace

SdlTextMeasurer::SdlTextMeasurer(std::filesystem::path fontFile) : fonts(std::move(fontFile)) {}

bool SdlTextMeasurer::HasFont() const { return fonts.Get(ProbeSize, false) != nullptr; }

SdlTextMeasurer::Face* SdlTextMeasurer::FaceFor(float size, bool bold, float& scale) const {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(size > 0.0f)) return nullptr;
  // Size 14.4 is measured at 14 with a scale of about 1.029, and 0.3 at 1 with a scale of 0.3.
  // Sizes above the maximum are measured there and scaled up.
  const int pixels = std::clamp(static_cast<int>(std::lround(size)), 1, Sdl::FontSet::MaximumSize);
  scale = size / static_cast<float>(pixels);
  if (lastFace < faces.size() && faces[lastFace].Size == pixels && faces[lastFace].Bold == bold) return &faces[lastFace];
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].Size == pixels && faces[i].Bold == bold) {
      lastFace = i;
      return &faces[i];
    }
  }
  TTF_Font* font = fonts.Get(pixels, bold);
  if (!font) return nullptr;
  // Growing the vector can move the faces, so a returned pointer holds only until the next call
  // that adds one; `lastFace` is an index for that reason.
  Face& face = faces.emplace_back();
  face.Size = pixels;
  face.Bold = bold;
  face.Font = font;
  face.Advances.fill(-1.0f);
  lastFace = faces.size() - 1;
  return &face;
}

float SdlTextMeasurer::Measure(TTF_Font* font, char32_t codePoint) {
  int advance = 0;
  // The 0 for a failed lookup is cached like a real advance, since only negative values mean
  // unmeasured.
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0.0f;
  return static_cast<float>(advance);
}

float SdlTextMeasurer::LineHeight(float size) const {
  float scale = 1.0f;
  const Face* face = FaceFor(size, false, scale);
  return face ? static_cast<float>(TTF_FontLineSkip(face->Font)) * scale : 0.0f;
}

float SdlTextMeasurer::Ascent(float size) const {
  float scale = 1.0f;
  const Face* face = FaceFor(size, false, scale);
  return face ? static_cast<float>(TTF_FontAscent(face->Font)) * scale : 0.0f;
}

float SdlTextMeasurer::Advance(char32_t codePoint, float size, bool bold) const {
  float scale = 1.0f;
  Face* face = FaceFor(size, bold, scale);
  if (!face) return 0.0f;
  if (codePoint < TableSize) {
    float& known = face->Advances[codePoint];
    if (known < 0.0f) known = Measure(face->Font, codePoint);
    return known * scale;
  }
  auto& others = face->Others;
  auto found = std::lower_bound(others.begin(), others.end(), codePoint,
                                [](const std::pair<char32_t, float>& entry, char32_t c) { return entry.first < c; });
  // Inserting at the lower bound keeps the list sorted, as the binary search requires.
  if (found == others.end() || found->first != codePoint) found = others.insert(found, {codePoint, Measure(face->Font, codePoint)});
  return found->second * scale;
}

float SdlTextMeasurer::Width(std::string_view utf8, float size, bool bold) const {
  float scale = 1.0f;
  const Face* face = FaceFor(size, bold, scale);
  if (!face || utf8.empty()) return 0.0f;
  // Run widths are filed under the face's index, which stays the same as faces are added.
  const auto faceIndex = static_cast<std::size_t>(face - faces.data());
  if (const std::optional<float> known = runWidths.Find(faceIndex, utf8)) return *known * scale;
  terminated.assign(utf8);
  int width = 0;
  ++runsShaped;
  // The fallback is given the full `size`, so its result is not scaled here, and it is not kept.
  if (TTF_SizeUTF8(face->Font, terminated.c_str(), &width, nullptr) != 0) return TextMeasurer::Width(utf8, size, bold);
  runWidths.Keep(faceIndex, utf8, static_cast<float>(width));
  return static_cast<float>(width) * scale;
}

bool InstallFontMetrics(const std::filesystem::path& fontFile) {
  const std::filesystem::path file = fontFile.empty() ? Sdl::FontSet::BundledFile() : fontFile;
  const auto* current = dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current());
  if (current && current->FontFile() == file) return true;
  auto measurer = std::make_shared<SdlTextMeasurer>(file);
  // The font must open before anything is installed, so a failure leaves the current measurer in
  // place.
  if (!measurer->HasFont()) return false;
  TextMeasurer::Install(std::move(measurer));
  return true;
}

long FontMetricsRunsShaped() {
  const auto* current = dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current());
  return current ? current->RunsShaped() : 0;
}

}  // namespace Engine
