#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextureCache.h"

namespace Engine::Sdl {

// One copy of a texture as SDL_RenderCopyEx would draw it: `Part` of the texture stretched to
// `Width` x `Height` pixels, turned `Angle` degrees clockwise about `Pivot` (pixels from the
// destination's top-left corner), mirrored by `Flip` and modulated by `Tint`.
struct CopyRequest {
  const UploadedTexture* Source = nullptr;
  SDL_Rect Part{};
  int Width = 0;
  int Height = 0;
  double Angle = 0.0;
  SDL_FPoint Pivot{};
  int Flip = SDL_FLIP_NONE;
  SDL_Color Tint{255, 255, 255, 255};
};

// For SDL's software renderer, which stretches, turns and tints every copy through temporary
// surfaces and its generic blitter: copies prepared as they are drawn (stretched, turned in steps
// of `AngleStep` degrees and tinted), so that drawing one is a plain blit, and an opaque one a plain
// copy. They are made by SDL's own drawing into a scratch target, so they show what SDL would have
// drawn, with the turn rounded to its step and the tint applied before blending instead of in it
// (which rounds a semi-transparent pixel's blend by a level or two).
//
// A copy is kept from the second time it is asked for; one asked for only once (a spark that
// shrinks every frame) is drawn through the scratch target, which gives the same pixels without
// keeping them. So a steady frame makes nothing new. `Evict` drops copies not drawn for a while;
// the kept copies never hold more than `MemoryCap` bytes of pixels: when a new one would pass it,
// those not drawn in the last two frames go, and while that is not enough new ones go through the
// scratch.
class PreparedCopies {
 public:
  static constexpr double AngleStep = 2.0;
  static constexpr std::size_t MemoryCap = std::size_t{48} << 20;

  explicit PreparedCopies(SDL_Renderer* renderer) : renderer(renderer) {}

  // Draws `request` with its destination's top-left corner at the pixel `at`.
  void Draw(const CopyRequest& request, SDL_Point at, long frame);
  // Drops copies not drawn since `frame - unusedFrames`.
  void Evict(long frame, long unusedFrames);

  std::size_t Count() const { return kept.size(); }
  std::size_t Bytes() const { return bytes; }
  // Copies made and kept so far.
  long Made() const { return made; }

 private:
  struct Key {
    std::uint64_t TextureId;
    std::uint32_t Version;
    bool Smooth;
    int PartX, PartY, PartWidth, PartHeight;
    int Width, Height;
    int Turn;                // steps of AngleStep, 0 to a full turn
    int Flip;
    std::uint32_t PivotX, PivotY;  // the pivot's bits, so the turn is SDL's own; 0 when neither turned nor mirrored
    std::uint32_t Rgba;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  // Where a request is drawn in the scratch target: `Destination` is the rectangle handed to SDL,
  // `Area` the part of the target the result can reach.
  struct Layout {
    SDL_Rect Destination;
    SDL_Rect Area;
    bool Turned;
    bool Opaque;
  };
  struct Kept {
    TexturePtr Copy;          // null when the copy shows nothing
    SDL_Rect Extent;          // from the destination's top-left corner
    std::size_t Bytes = 0;
    long LastUsed = 0;
  };

  static Key KeyOf(const CopyRequest& request);
  static Layout LayoutOf(const CopyRequest& request, const Key& key);
  bool Admit(const Key& key);
  bool MakeRoom(std::size_t wanted, long frame);
  bool EnsureScratch(const Layout& layout);
  // Draws the request into `target` as the layout places it; the target stays the renderer's.
  bool RenderInto(SDL_Texture* target, const CopyRequest& request, const Key& key, const Layout& layout);
  const Kept* Prepare(const CopyRequest& request, const Key& key, const Layout& layout, long frame);
  // A turned copy drawn in the scratch target and kept trimmed to its visible pixels.
  bool TurnIntoKept(const CopyRequest& request, const Key& key, const Layout& layout, Kept& entry);
  void Blit(SDL_Texture* texture, const SDL_Rect& part, int x, int y);

  SDL_Renderer* renderer;
  // The entries' nodes come from a pool that keeps what dropped entries gave back, so copies that
  // replace dropped ones take no new memory for the entry (SDL still allocates their pixels).
  std::pmr::unsynchronized_pool_resource entryMemory;
  std::pmr::unordered_map<Key, Kept, KeyHash> kept{&entryMemory};
  // Hashes of keys asked for once, by the low bits of the hash: the second request keeps the copy.
  std::array<std::uint64_t, 16384> seen{};
  TexturePtr scratch;
  int scratchWidth = 0;
  int scratchHeight = 0;
  std::vector<std::uint32_t> readBack;
  std::size_t bytes = 0;
  long made = 0;
};

}  // namespace Engine::Sdl
