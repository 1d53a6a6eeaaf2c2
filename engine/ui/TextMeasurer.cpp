/*
 * Supplies the default run width and the shared current measurer, a monospace one while none is
 * installed.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/MonospaceTextMeasurer.h"
#include "engine/ui/Utf8.h"

namespace Engine {

float TextMeasurer::Width(std::string_view utf8, float size, bool bold) const {
  float width = 0.0f;
  for (std::size_t at = 0; at < utf8.size();) width += Advance(Utf8::Next(utf8, at), size, bold);
  return width;
}

void TextMeasurer::Install(std::shared_ptr<const TextMeasurer> measurer) {
  // Installing null brings the fallback back, and the generation still moves on.
  installed = std::move(measurer);
  ++generation;
}

const TextMeasurer& TextMeasurer::Current() {
  static const MonospaceTextMeasurer fallback;
  return installed ? *installed : fallback;
}

}  // namespace Engine
