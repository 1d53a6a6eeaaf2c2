#pragma once

#include <filesystem>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"

namespace Engine::Sdl {

// One TrueType file opened at each pixel size (and in bold) that is asked for, lazily, for as
// long as the set lives. SDL_ttf takes point sizes at 72 dpi, so a point size here is a pixel
// size. The set holds its own reference on SDL_ttf, so it works without the backend (text metrics
// for headless runs) and its fonts are always closed before the library goes.
class FontSet {
 public:
  static constexpr int MaximumSize = 512;

  explicit FontSet(std::filesystem::path fontFile);
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The font at `pixelSize` (clamped to 1..MaximumSize); null when the file cannot be opened, which
  // is logged once.
  TTF_Font* Get(int pixelSize, bool bold);
  const std::filesystem::path& File() const { return file; }

  // The font installed with the game: fonts/DejaVuSans.ttf in the data folder found relative to
  // the executable's own folder (the build tree has the same layout).
  static std::filesystem::path BundledFile();

 private:
  // SDL_ttf counts its starts; each set starts it once and quits it once.
  struct TtfReference {
    TtfReference();
    TtfReference(const TtfReference&) = delete;
    TtfReference& operator=(const TtfReference&) = delete;
    ~TtfReference();
    bool Ready = false;
  };
  struct Entry {
    int Size;
    bool Bold;
    FontPtr Font;
  };

  TtfReference ttf;  // first, so that it outlives the fonts
  std::filesystem::path file;
  std::vector<Entry> fonts;
  bool missing = false;
};

}  // namespace Engine::Sdl
