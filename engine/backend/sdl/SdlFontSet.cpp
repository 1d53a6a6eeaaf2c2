/*
 * Opens the font file once for each pair of size and weight asked for, with Get searching the open
 * entries before it touches the file and handing out pointers that the set goes on owning.
 */
#include "engine/backend/sdl/SdlFontSet.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine::Sdl {

FontSet::TtfReference::TtfReference() : Ready(TTF_Init() == 0) {}

FontSet::TtfReference::~TtfReference() {
  if (Ready) TTF_Quit();
}

FontSet::FontSet(std::filesystem::path fontFile) : file(std::move(fontFile)) {}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, MaximumSize);
  for (const Entry& entry : fonts) {
    if (entry.Size == pixelSize && entry.Bold == bold) return entry.Font.get();
  }
  // One failed open stops later attempts at new sizes, but pairs opened before it are still found
  // by the loop above.
  if (missing) return nullptr;
  FontPtr font(ttf.Ready ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr);
  if (!font) {
    Log::Warning("[SDL] cannot open the font \"" + file.string() + "\", text will not show: " + TTF_GetError());
    missing = true;
    return nullptr;
  }
  // Bold is SDL_ttf's emboldening of the regular outlines; the game bundles one face.
  if (bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
  fonts.push_back({pixelSize, bold, std::move(font)});
  return fonts.back().Font.get();
}

std::filesystem::path FontSet::BundledFile() {
  const std::filesystem::path relative = std::filesystem::path(GLIMB_DATA_FROM_BINARY) / "fonts" / "DejaVuSans.ttf";
  char* base = SDL_GetBasePath();
  // Without a base path the relative path is returned as it is. SDL allocates the base string, so
  // the normal route has to free it.
  if (!base) return relative;
  std::filesystem::path file = (std::filesystem::path(base) / relative).lexically_normal();
  SDL_free(base);
  return file;
}

}  // namespace Engine::Sdl
