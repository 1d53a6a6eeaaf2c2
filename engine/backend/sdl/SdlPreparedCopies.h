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
  // A round image shown whole and turned about its centre, which may look the same upright.
  bool Round = false;
};

// For SDL's software renderer, which stretches and tints every copy through temporary surfaces and
// its generic blitter: copies prepared stretched and tinted, so that drawing an upright one is a
// plain blit (an opaque one a plain copy). They are stretched from the texture's kept texels by
// SDL's own stretch (`SDL_SoftStretchLinear`, or `SDL_SoftStretch` for the nearest texel) and tinted
// as SDL's blitters tint, so they show what SDL would have drawn, with the tint applied before
// blending instead of in it (which rounds a semi-transparent pixel's blend by a level or two). A
// turned or mirrored copy keeps the prepared pixels and is turned at its exact angle as it is drawn
// (`TurnPixels`, SDL's own sampling) into one reused texture; a round one whose prepared copy turned
// stays within `RoundTolerance` levels of itself upright is drawn upright, as a plain blit.
//
// A copy is kept from the second time it is asked for; one asked for only once (a spark that
// shrinks every frame) is prepared into reused memory and drawn through a reused texture. Only a
// kept copy allocates (its pixels), so a frame in which nothing new is kept allocates nothing.
// `Evict` drops copies not drawn for a while; the kept copies never hold more than `MemoryCap`
// bytes of pixels: when a new one would pass it, those not drawn in the last two frames go, and
// while that is not enough new ones are not kept.
class PreparedCopies {
 public:
  static constexpr std::size_t MemoryCap = std::size_t{48} << 20;
  static constexpr int RoundTolerance = 12;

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
    std::uint32_t Rgba;
    bool Turned;  // kept as pixels to turn from, not as a texture to blit
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Kept {
    TexturePtr Copy;                    // drawn upright
    std::vector<std::uint32_t> Pixels;  // else the prepared pixels, turned as they are drawn
    std::size_t Bytes = 0;
    long LastUsed = 0;
  };

  static Key KeyOf(const CopyRequest& request);
  bool Admit(const Key& key);
  bool MakeRoom(std::size_t wanted, long frame);
  // A streaming texture of at least `width` x `height` in `target`, grown when too small.
  bool EnsureStreaming(TexturePtr& target, SDL_Point& size, int width, int height);
  // The request's part of its texels stretched and tinted, in `readBack` (rows of `Width`).
  bool ReadPrepared(const CopyRequest& request);
  const Kept* Prepare(const CopyRequest& request, const Key& key, long frame);
  // A static copy of the prepared pixels in `readBack`, to blit.
  TexturePtr UploadPrepared(const CopyRequest& request);
  void DrawUpright(SDL_Texture* texture, const CopyRequest& request, SDL_Point at);
  // A source whose texels are not kept is drawn by SDL as it comes.
  void DrawBySdl(const CopyRequest& request, SDL_Point at);
  void DrawTurned(const std::uint32_t* pixels, const CopyRequest& request, SDL_Point at);

  SDL_Renderer* renderer;
  // The entries' nodes come from a pool that keeps what dropped entries gave back, so copies that
  // replace dropped ones take no new memory for the entry (SDL still allocates their pixels).
  std::pmr::unsynchronized_pool_resource entryMemory;
  std::pmr::unordered_map<Key, Kept, KeyHash> kept{&entryMemory};
  // Hashes of keys asked for once, by the low bits of the hash: the second request keeps the copy.
  std::array<std::uint64_t, 16384> seen{};
  SurfacePtr stretched;  // a copy stretched before its tint
  TexturePtr scratch;    // streaming: a copy asked for once
  SDL_Point scratchSize{};
  TexturePtr opaqueScratch;  // the same for opaque copies, drawn unblended
  SDL_Point opaqueScratchSize{};
  TexturePtr turned;  // streaming: a turned copy's pixels, written as it is drawn
  SDL_Point turnedSize{};
  std::vector<std::uint32_t> readBack;
  std::vector<std::uint32_t> turnCheck;
  std::size_t bytes = 0;
  long made = 0;
};

}  // namespace Engine::Sdl
