#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/Texture.h"

namespace Engine::Sdl {

// The renderer's copies of engine textures, keyed by `Texture::Id`. A texture is uploaded the first
// time it is drawn and again only when its `Version` changes; copies not drawn for a while are
// dropped, which also frees the copies of textures the game has destroyed.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* target) : renderer(target) {}

  // The renderer's copy of `texture`, uploaded if needed; null when SDL cannot create it.
  SDL_Texture* Get(const Texture& texture, long frame);
  // Drops copies not used since `frame - unusedFrames`.
  void Evict(long frame, long unusedFrames);

  long Uploads() const { return uploads; }

 private:
  struct Entry {
    TexturePtr Copy;
    std::uint32_t Version = 0;
    FilterMode Filter = FilterMode::Bilinear;
    long LastUsed = 0;
  };

  void Upload(const Texture& texture, Entry& entry);

  SDL_Renderer* renderer;
  std::unordered_map<std::uint64_t, Entry> entries;
  std::vector<std::uint8_t> staging;
  long uploads = 0;
};

}  // namespace Engine::Sdl
