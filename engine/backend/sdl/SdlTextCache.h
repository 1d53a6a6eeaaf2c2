#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlFontSet.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RichText.h"

namespace Engine::Sdl {

// A rasterised string: one texture holding every line, rich-text colours baked in.
struct TextImage {
  SDL_Texture* Texture = nullptr;  // null when the string draws nothing (empty, or no font)
  int Width = 0;
  int Height = 0;
  // Texels of one line at the mesh's own font size; the mesh's world line height spans this many.
  float LineTexels = 1.0f;
  // Texels from the top edge down to the first line's baseline.
  int Ascent = 0;
  // The texture as prepared copies take it, under an id of its own.
  UploadedTexture Source;
};

// Text rasterised with SDL_ttf, one font object per pixel size, and kept per (text, font size,
// colour, rich flag, bold) so that unchanged text is never rasterised again; alpha is left to the
// draw, so fading text stays cached. Strings not drawn for a while are dropped. World text meshes
// and the UI's text runs share the cache.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // The mesh's text as an image, rasterised on first use; valid until the next `Evict`.
  const TextImage& Get(const TextMesh& mesh, long frame);
  // One run of UI text: a single line in one style, no tags.
  const TextImage& Get(std::string_view run, int pixelSize, bool bold, Color tint, long frame);
  void Evict(long frame, long unusedFrames);

  long Rasterised() const { return rasterised; }

 private:
  // Lookups go by a view of the mesh's own text, so a cache hit copies no string.
  struct KeyView {
    std::string_view Text;
    int FontSize;
    std::uint32_t Rgb;
    bool Rich;
    bool Bold;
  };
  struct Key {
    std::string Text;
    int FontSize;
    std::uint32_t Rgb;
    bool Rich;
    bool Bold;
    KeyView View() const { return {Text, FontSize, Rgb, Rich, Bold}; }
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const;
    std::size_t operator()(const Key& key) const { return (*this)(key.View()); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView ViewOf(const KeyView& key) { return key; }
    static KeyView ViewOf(const Key& key) { return key.View(); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = ViewOf(a);
      const KeyView y = ViewOf(b);
      return x.Text == y.Text && x.FontSize == y.FontSize && x.Rgb == y.Rgb && x.Rich == y.Rich && x.Bold == y.Bold;
    }
  };
  struct Entry {
    TexturePtr Owned;
    SurfacePtr Texels;  // the rasterised image, kept for prepared copies
    TextImage Image;
    long LastUsed = 0;
  };
  // A stretch of the text in one style on line `Line` (0 = first), as it is rasterised.
  struct TextRun {
    std::string_view Text;
    Color Tint;
    int Size = 0;
    bool Bold = false;
    int Line = 0;
  };

  const TextImage& Find(const KeyView& key, Color tint, long frame);
  Entry Rasterise(const KeyView& key, Color tint);
  // The rich-text spans of `key` cut at line feeds, with the text's own style where a span has none.
  void SplitIntoRuns(const KeyView& key, Color tint);
  SurfacePtr RenderLines(const std::vector<TextRun>& textRuns, int emptyLineTexels, int& firstAscent);

  SDL_Renderer* renderer;
  FontSet fonts;
  std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries;
  std::vector<RichTextSpan> spans;
  std::vector<TextRun> runs;
  std::string runText;
  long rasterised = 0;
  // Ids for the rasterised strings, apart from those of engine textures.
  std::uint64_t nextId = std::uint64_t{1} << 63;
};

}  // namespace Engine::Sdl
