#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/Texture.h"

namespace Engine::Sdl {

// The renderer's copy of an engine texture and what its pixels were found to be at upload.
struct UploadedTexture {
  SDL_Texture* Copy = nullptr;
  std::uint64_t Id = 0;
  std::uint32_t Version = 0;
  int Width = 0;
  int Height = 0;
  // Every texel fully opaque: drawn without blending, it looks the same.
  bool Opaque = false;
  // Square, and the same turned by any angle about its centre (a disc, a ring, a soft dot), so a
  // turned copy looks like an upright one.
  bool RoundSymmetric = false;
  // Sampled smoothly when stretched (bilinear), else the nearest texel.
  bool Smooth = true;
  // The texels in the renderer's format (ARGB8888) when the cache keeps them, else null.
  SDL_Surface* Texels = nullptr;
};

// The renderer's copies of engine textures, keyed by `Texture::Id`. A texture is uploaded the first
// time it is drawn and again only when its `Version` changes; copies not drawn for a while are
// dropped, which also frees the copies of textures the game has destroyed. With `keepTexels` the
// texels stay in memory beside each copy, for drawing that works on them directly.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* target, bool keepTexels = false) : renderer(target), keepTexels(keepTexels) {}

  // The renderer's copy of `texture`, uploaded if needed; null when SDL cannot create it.
  SDL_Texture* Get(const Texture& texture, long frame);
  // The same with what is known about its pixels; `Copy` is null when SDL cannot create it.
  const UploadedTexture& Upload(const Texture& texture, long frame);
  // Drops copies not used since `frame - unusedFrames`.
  void Evict(long frame, long unusedFrames);

  long Uploads() const { return uploads; }

 private:
  struct Entry {
    TexturePtr Copy;
    SurfacePtr Texels;
    UploadedTexture Info;
    FilterMode Filter = FilterMode::Bilinear;
    long LastUsed = 0;
  };

  void Upload(const Texture& texture, Entry& entry);

  SDL_Renderer* renderer;
  bool keepTexels;
  std::unordered_map<std::uint64_t, Entry> entries;
  std::vector<std::uint8_t> staging;
  UploadedTexture missing;
  long uploads = 0;
};

}  // namespace Engine::Sdl
