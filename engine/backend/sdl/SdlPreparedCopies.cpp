#include "engine/backend/sdl/SdlPreparedCopies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/sdl/TurnedPixels.h"
#include "engine/core/Log.h"

namespace Engine::Sdl {
namespace {

std::size_t Mix(std::size_t seed, std::uint64_t value) {
  return (seed ^ static_cast<std::size_t>(value)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

int NextPowerOfTwo(int value) {
  int power = 64;
  while (power < value) power *= 2;
  return power;
}

std::size_t BytesOf(const CopyRequest& request) {
  return static_cast<std::size_t>(request.Width) * static_cast<std::size_t>(request.Height) * 4;
}

bool IsOpaque(const CopyRequest& request) { return request.Source->Opaque && request.Tint.a == 255; }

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

bool PreparedCopies::Admit(const Key& key) {
  const std::uint64_t hash = KeyHash{}(key) | 1u;
  std::uint64_t& slot = seen[hash % seen.size()];
  if (slot == hash) return true;
  slot = hash;
  return false;
}

bool PreparedCopies::MakeRoom(std::size_t wanted, long frame) {
  if (bytes + wanted <= MemoryCap) return true;
  std::erase_if(kept, [&](const auto& entry) {
    if (entry.second.LastUsed >= frame - 1) return false;
    bytes -= entry.second.Bytes;
    return true;
  });
  return bytes + wanted <= MemoryCap;
}

bool PreparedCopies::EnsureTarget(TexturePtr& target, SDL_Point& size, int width, int height, int access) {
  if (target && size.x >= width && size.y >= height) return true;
  const int w = NextPowerOfTwo(std::max(width, size.x));
  const int h = NextPowerOfTwo(std::max(height, size.y));
  target.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h));
  if (!target) {
    size = {};
    Log::Warning(std::string("[SDL] cannot create a scratch texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
  size = {w, h};
  return true;
}

bool PreparedCopies::RenderInto(SDL_Texture* target, const CopyRequest& request) {
  SDL_Texture* source = request.Source->Copy;
  if (SDL_SetRenderTarget(renderer, target) != 0) return false;
  // The copy is written unblended, so the target holds its own pixels, tint included, for blending
  // later.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, request.Tint.r, request.Tint.g, request.Tint.b);
  SDL_SetTextureAlphaMod(source, request.Tint.a);
  const SDL_Rect destination{0, 0, request.Width, request.Height};
  SDL_RenderCopy(renderer, source, &request.Part, &destination);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  return true;
}

bool PreparedCopies::ReadPrepared(const CopyRequest& request) {
  if (!EnsureTarget(scratch, scratchSize, request.Width, request.Height, SDL_TEXTUREACCESS_TARGET) ||
      !RenderInto(scratch.get(), request)) {
    SDL_SetRenderTarget(renderer, nullptr);
    return false;
  }
  readBack.resize(static_cast<std::size_t>(request.Width) * static_cast<std::size_t>(request.Height));
  const SDL_Rect area{0, 0, request.Width, request.Height};
  const bool read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, readBack.data(), request.Width * 4) == 0;
  SDL_SetRenderTarget(renderer, nullptr);
  return read;
}

const PreparedCopies::Kept* PreparedCopies::Prepare(const CopyRequest& request, const Key& key, long frame) {
  Kept entry;
  entry.LastUsed = frame;
  entry.Bytes = BytesOf(request);
  if (key.Turned) {
    if (!ReadPrepared(request)) return nullptr;
    if (request.Round && LooksTheSameTurned(readBack.data(), request.Width, request.Height, request.Pivot,
                                            request.Source->Smooth, RoundTolerance, turnCheck)) {
      entry.Copy = UploadPrepared(request);
      if (!entry.Copy) return nullptr;
    } else {
      entry.Pixels = readBack;
    }
  } else {
    // Upright, the copy fills its own target exactly.
    entry.Copy.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, request.Width, request.Height));
    if (!entry.Copy) {
      Log::Warning(std::string("[SDL] cannot create a prepared copy: ") + SDL_GetError());
      return nullptr;
    }
    const bool drawn = RenderInto(entry.Copy.get(), request);
    SDL_SetRenderTarget(renderer, nullptr);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(entry.Copy.get(), IsOpaque(request) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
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
  SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
  return copy;
}

void PreparedCopies::DrawUpright(SDL_Texture* texture, const CopyRequest& request, SDL_Point at) {
  const SDL_Rect part{0, 0, request.Width, request.Height};
  const SDL_Rect destination{at.x, at.y, request.Width, request.Height};
  SDL_RenderCopy(renderer, texture, &part, &destination);
}

void PreparedCopies::DrawTurned(const std::uint32_t* pixels, const CopyRequest& request, SDL_Point at) {
  const Turn turn{request.Angle, request.Pivot, request.Flip, request.Source->Smooth};
  const SDL_Rect bounds = TurnedBounds(request.Width, request.Height, turn);
  if (bounds.w <= 0 || bounds.h <= 0 || !EnsureTarget(turned, turnedSize, bounds.w, bounds.h, SDL_TEXTUREACCESS_STREAMING)) return;
  const SDL_Rect area{0, 0, bounds.w, bounds.h};
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(turned.get(), &area, &out, &pitch) != 0) return;
  TurnPixels(pixels, request.Width, request.Height, turn, bounds, static_cast<std::uint32_t*>(out), pitch);
  SDL_UnlockTexture(turned.get());
  const SDL_Rect destination{at.x + bounds.x, at.y + bounds.y, bounds.w, bounds.h};
  SDL_RenderCopy(renderer, turned.get(), &area, &destination);
}

void PreparedCopies::Draw(const CopyRequest& request, SDL_Point at, long frame) {
  if (!request.Source || !request.Source->Copy || request.Width <= 0 || request.Height <= 0 || request.Part.w <= 0 ||
      request.Part.h <= 0 || request.Tint.a == 0) {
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
  if (key.Turned) {
    if (ReadPrepared(request)) DrawTurned(readBack.data(), request, at);
    return;
  }
  const bool drawn = EnsureTarget(scratch, scratchSize, request.Width, request.Height, SDL_TEXTUREACCESS_TARGET) &&
                     RenderInto(scratch.get(), request);
  SDL_SetRenderTarget(renderer, nullptr);
  if (!drawn) return;
  SDL_SetTextureBlendMode(scratch.get(), IsOpaque(request) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  DrawUpright(scratch.get(), request, at);
}

void PreparedCopies::Evict(long frame, long unusedFrames) {
  std::erase_if(kept, [&](const auto& entry) {
    if (entry.second.LastUsed >= frame - unusedFrames) return false;
    bytes -= entry.second.Bytes;
    return true;
  });
}

}  // namespace Engine::Sdl
