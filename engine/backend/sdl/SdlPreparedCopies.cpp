/*
 * Draws stretched, tinted and possibly turned parts of textures from pixels prepared on the CPU,
 * keeping the results that are asked for repeatedly. Draw looks a request up by its key; a miss
 * must be admitted and fit the memory cap before Prepare stores it, and otherwise its pixels are
 * made for this one draw. ReadPrepared leaves them in a shared buffer that the next call
 * overwrites, so they are uploaded, copied or drawn before then. The running byte total has to
 * follow each insertion and removal. Textures without CPU texels go straight to SDL.
 */
#include "engine/backend/sdl/SdlPreparedCopies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/sdl/TurnedPixels.h"
#include "engine/core/Log.h"

namespace Engine::Sdl {
namespace {

// The multiplication after each exclusive-or makes the order of the values matter, so a width and
// height swapped generally hash differently.
std::size_t Mix(std::size_t seed, std::uint64_t value) {
  return (seed ^ static_cast<std::size_t>(value)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

// The smallest result is 64: 10 gives 64 and 65 gives 128. Rounding up spares the scratch buffers
// a reallocation for each slightly larger request.
int NextPowerOfTwo(int value) {
  int power = 64;
  while (power < value) power *= 2;
  return power;
}

// Four bytes per pixel; the sides are widened before multiplying so that the product is not
// computed in int.
std::size_t BytesOf(const CopyRequest& request) {
  return static_cast<std::size_t>(request.Width) * static_cast<std::size_t>(request.Height) * 4;
}

// Both the source and the tint must be fully opaque, because a tint alpha below 255 makes even an
// opaque picture translucent.
bool IsOpaque(const CopyRequest& request) { return request.Source->Opaque && request.Tint.a == 255; }

// An ARGB pixel modulated by a tint, each channel times the tint's over 255, rounded down.
std::uint32_t Tinted(std::uint32_t pixel, SDL_Color tint) {
  // For example, a channel of 200 with a tint of 128 gives 25600 / 255, which is 100.
  const auto channel = [&](int shift, std::uint8_t by) {
    return ((pixel >> shift & 0xFFu) * by / 255u) << shift;
  };
  return channel(24, tint.a) | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
}

}  // namespace

std::size_t PreparedCopies::KeyHash::operator()(const Key& key) const {
  std::size_t h = Mix(0, key.TextureId);
  for (const std::int64_t field : {std::int64_t{key.Version}, std::int64_t{key.Smooth}, std::int64_t{key.PartX},
                                   std::int64_t{key.PartY}, std::int64_t{key.PartWidth}, std::int64_t{key.PartHeight},
                                   std::int64_t{key.Width}, std::int64_t{key.Height}, std::int64_t{key.Rgba},
                                   std::int64_t{key.Turned}}) {
    h = Mix(h, static_cast<std::uint64_t>(field));
  }
  return h;
}

// The angle itself is left out and only whether the copy is turned goes in, so a spinning sprite
// finds the same entry at 30 and at 31 degrees. An unmirrored copy at 720 degrees counts as
// upright.
PreparedCopies::Key PreparedCopies::KeyOf(const CopyRequest& request) {
  const UploadedTexture& source = *request.Source;
  const SDL_Color& tint = request.Tint;
  // SDL draws a copy neither mirrored nor turned by a non-whole number of turns as a plain copy.
  const bool turned = request.Flip != SDL_FLIP_NONE || std::fmod(request.Angle, 360.0) != 0.0;
  return {source.Id,
          source.Version,
          source.Smooth,
          request.Part.x,
          request.Part.y,
          request.Part.w,
          request.Part.h,
          request.Width,
          request.Height,
          static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
              static_cast<std::uint32_t>(tint.b) << 8 | tint.a,
          turned};
}

// Lets a key in only when its slot still holds its hash from an earlier request, so one-off sizes
// and tints don't fill the cache. A different key landing in the same slot replaces the hash, and
// the first key then has to be seen twice again.
bool PreparedCopies::Admit(const Key& key) {
  // Setting the low bit keeps the hash from ever being zero.
  const std::uint64_t hash = KeyHash{}(key) | 1u;
  std::uint64_t& slot = seen[hash % seen.size()];
  if (slot == hash) return true;
  slot = hash;
  return false;
}

// Entries are dropped only when the new one would pass the cap, and those used in this frame or
// the previous one stay: at frame 10, one last used at 8 goes and one used at 9 remains. If that
// frees too little, the result is false and Draw works without keeping the copy.
bool PreparedCopies::MakeRoom(std::size_t wanted, long frame) {
  if (bytes + wanted <= MemoryCap) return true;
  std::erase_if(kept, [&](const auto& entry) {
    if (entry.second.LastUsed >= frame - 1) return false;
    bytes -= entry.second.Bytes;
    return true;
  });
  return bytes + wanted <= MemoryCap;
}

bool PreparedCopies::EnsureStreaming(TexturePtr& target, SDL_Point& size, int width, int height) {
  if (target && size.x >= width && size.y >= height) return true;
  // Each side also covers the old size, so the texture only grows. A 256 x 64 texture asked for
  // 100 x 200 becomes 256 x 256, and wide and tall requests taking turns do not recreate it each
  // time.
  const int w = NextPowerOfTwo(std::max(width, size.x));
  const int h = NextPowerOfTwo(std::max(height, size.y));
  target.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!target) {
    // The size is cleared along with the lost texture, so the next request starts from nothing.
    size = {};
    Log::Warning(std::string("[SDL] cannot create a scratch texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
  size = {w, h};
  return true;
}

// Fills the shared buffer with the stretched and tinted part, upright and with no gaps between
// rows. On false the buffer must not be used.
bool PreparedCopies::ReadPrepared(const CopyRequest& request) {
  SDL_Surface* texels = request.Source->Texels;
  if (!texels) return false;
  if (!stretched || stretched->w < request.Width || stretched->h < request.Height) {
    const int width = NextPowerOfTwo(std::max(request.Width, stretched ? stretched->w : 0));
    const int height = NextPowerOfTwo(std::max(request.Height, stretched ? stretched->h : 0));
    stretched.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!stretched) {
      Log::Warning(std::string("[SDL] cannot create a scratch surface: ") + SDL_GetError());
      return false;
    }
  }
  // SDL's own stretch, as its renderer stretches a copy, then the tint as its blitters apply it.
  SDL_Rect part = request.Part;
  SDL_Rect area{0, 0, request.Width, request.Height};
  const int stretchedOk = request.Source->Smooth ? SDL_SoftStretchLinear(texels, &part, stretched.get(), &area)
                                                 : SDL_SoftStretch(texels, &part, stretched.get(), &area);
  if (stretchedOk != 0) return false;
  readBack.resize(static_cast<std::size_t>(request.Width) * static_cast<std::size_t>(request.Height));
  const SDL_Color tint = request.Tint;
  for (int y = 0; y < request.Height; ++y) {
    // The scratch surface can be wider than the request, so its rows are stepped by pitch while
    // the output rows are exactly the requested width.
    const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(stretched->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * stretched->pitch);
    std::uint32_t* to = readBack.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(request.Width);
    for (int x = 0; x < request.Width; ++x) to[x] = Tinted(from[x], tint);
  }
  return true;
}

const PreparedCopies::Kept* PreparedCopies::Prepare(const CopyRequest& request, const Key& key, long frame) {
  Kept entry;
  entry.LastUsed = frame;
  entry.Bytes = BytesOf(request);
  if (!ReadPrepared(request)) return nullptr;
  // A round picture that passes the comparison is stored as a plain texture and drawn upright
  // whatever its angle, which saves turning its pixels at each draw.
  if (!key.Turned || (request.Round && LooksTheSameTurned(readBack.data(), request.Width, request.Height, request.Pivot,
                                                          request.Source->Smooth, RoundTolerance, turnCheck))) {
    entry.Copy = UploadPrepared(request);
    if (!entry.Copy) return nullptr;
  } else {
    // This must be a copy, because the shared buffer is refilled by the next request.
    entry.Pixels = readBack;
  }
  // The total grows only once the entry is complete; the early returns above leave it and the
  // cache untouched.
  bytes += entry.Bytes;
  ++made;
  return &kept.emplace(key, std::move(entry)).first->second;
}

TexturePtr PreparedCopies::UploadPrepared(const CopyRequest& request) {
  TexturePtr copy(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, request.Width, request.Height));
  if (!copy) {
    Log::Warning(std::string("[SDL] cannot create a prepared copy: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(copy.get(), nullptr, readBack.data(), request.Width * 4);
  // An opaque copy can overwrite what is beneath it, which saves the blending work without
  // changing the picture.
  SDL_SetTextureBlendMode(copy.get(), IsOpaque(request) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return copy;
}

void PreparedCopies::DrawUpright(SDL_Texture* texture, const CopyRequest& request, SDL_Point at) {
  // The source rectangle is given explicitly because a scratch texture may be larger than the
  // picture and hold older pixels outside it.
  const SDL_Rect part{0, 0, request.Width, request.Height};
  const SDL_Rect destination{at.x, at.y, request.Width, request.Height};
  SDL_RenderCopy(renderer, texture, &part, &destination);
}

// Turns the prepared pixels for this draw's angle and flip into a reused streaming texture, then
// copies that to the screen. Nothing turned is kept, so the work is repeated at each draw.
void PreparedCopies::DrawTurned(const std::uint32_t* pixels, const CopyRequest& request, SDL_Point at) {
  const Turn turn{request.Angle, request.Pivot, request.Flip, request.Source->Smooth};
  const SDL_Rect bounds = TurnedBounds(request.Width, request.Height, turn);
  if (bounds.w <= 0 || bounds.h <= 0 || !EnsureStreaming(turned, turnedSize, bounds.w, bounds.h)) return;
  const SDL_Rect area{0, 0, bounds.w, bounds.h};
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(turned.get(), &area, &out, &pitch) != 0) return;
  TurnPixels(pixels, request.Width, request.Height, turn, bounds, static_cast<std::uint32_t*>(out), pitch);
  SDL_UnlockTexture(turned.get());
  // The bounds are relative to the unturned top left corner and may start before it: with the copy
  // at x 100 and bounds starting at -20, it is drawn from 80.
  const SDL_Rect destination{at.x + bounds.x, at.y + bounds.y, bounds.w, bounds.h};
  SDL_RenderCopy(renderer, turned.get(), &area, &destination);
}

void PreparedCopies::DrawBySdl(const CopyRequest& request, SDL_Point at) {
  SDL_Texture* texture = request.Source->Copy;
  SDL_SetTextureColorMod(texture, request.Tint.r, request.Tint.g, request.Tint.b);
  SDL_SetTextureAlphaMod(texture, request.Tint.a);
  const SDL_FRect destination{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(request.Width),
                              static_cast<float>(request.Height)};
  SDL_RenderCopyExF(renderer, texture, &request.Part, &destination, request.Angle, &request.Pivot,
                    static_cast<SDL_RendererFlip>(request.Flip));
  // The tint was set on the source texture itself, so it is put back to neutral for the next user
  // of that texture.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

void PreparedCopies::Draw(const CopyRequest& request, SDL_Point at, long frame) {
  if (!request.Source || !request.Source->Copy || request.Width <= 0 || request.Height <= 0 || request.Part.w <= 0 ||
      request.Part.h <= 0 || request.Tint.a == 0) {
    return;
  }
  // Without texels there is nothing to prepare from, so SDL does the stretching, tinting and
  // turning.
  if (!request.Source->Texels) {
    DrawBySdl(request, at);
    return;
  }
  const Key key = KeyOf(request);
  const Kept* copy = nullptr;
  if (const auto found = kept.find(key); found != kept.end()) {
    found->second.LastUsed = frame;
    copy = &found->second;
  } else if (Admit(key) && MakeRoom(BytesOf(request), frame)) {
    copy = Prepare(request, key, frame);
  }
  if (copy) {
    if (copy->Copy) {
      DrawUpright(copy->Copy.get(), request, at);
    } else {
      DrawTurned(copy->Pixels.data(), request, at);
    }
    return;
  }
  // Reached when the copy was not admitted, found no room or could not be prepared.
  if (!ReadPrepared(request)) return;
  if (key.Turned) {
    DrawTurned(readBack.data(), request, at);
    return;
  }
  // Asked for once: the prepared pixels go through a reused texture, one for opaque copies and one
  // for blended ones, so that neither changes its blend mode.
  const bool opaque = IsOpaque(request);
  TexturePtr& through = opaque ? opaqueScratch : scratch;
  if (!EnsureStreaming(through, opaque ? opaqueScratchSize : scratchSize, request.Width, request.Height)) return;
  // A newly created scratch texture is set to blend, so the opaque one is switched after the call
  // that may have recreated it.
  if (opaque) SDL_SetTextureBlendMode(through.get(), SDL_BLENDMODE_NONE);
  const SDL_Rect area{0, 0, request.Width, request.Height};
  if (SDL_UpdateTexture(through.get(), &area, readBack.data(), request.Width * 4) != 0) return;
  DrawUpright(through.get(), request, at);
}

// Drops entries by age even when memory is not short. With unusedFrames at 2 and frame at 10, an
// entry last used at 8 stays and one last used at 7 goes.
void PreparedCopies::Evict(long frame, long unusedFrames) {
  std::erase_if(kept, [&](const auto& entry) {
    if (entry.second.LastUsed >= frame - unusedFrames) return false;
    bytes -= entry.second.Bytes;
    return true;
  });
}

}  // namespace Engine::Sdl
