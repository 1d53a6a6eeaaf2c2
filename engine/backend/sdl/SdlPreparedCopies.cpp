#include "engine/backend/sdl/SdlPreparedCopies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine::Sdl {
namespace {

constexpr int StepsPerTurn = static_cast<int>(360.0 / PreparedCopies::AngleStep);
// Room around a turned copy in the scratch target, for SDL's rounding of the turned bounds.
constexpr int TurnMargin = 2;
static_assert(sizeof(float) == sizeof(std::uint32_t));

std::size_t Mix(std::size_t seed, std::uint64_t value) {
  return (seed ^ static_cast<std::size_t>(value)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

int NextPowerOfTwo(int value) {
  int power = 64;
  while (power < value) power *= 2;
  return power;
}

}  // namespace

std::size_t PreparedCopies::KeyHash::operator()(const Key& key) const {
  std::size_t h = Mix(0, key.TextureId);
  for (const std::int64_t field : {std::int64_t{key.Version}, std::int64_t{key.Smooth}, std::int64_t{key.PartX},
                                   std::int64_t{key.PartY}, std::int64_t{key.PartWidth}, std::int64_t{key.PartHeight},
                                   std::int64_t{key.Width}, std::int64_t{key.Height}, std::int64_t{key.Turn},
                                   std::int64_t{key.Flip}, std::int64_t{key.PivotX}, std::int64_t{key.PivotY},
                                   std::int64_t{key.Rgba}}) {
    h = Mix(h, static_cast<std::uint64_t>(field));
  }
  return h;
}

PreparedCopies::Key PreparedCopies::KeyOf(const CopyRequest& request) {
  const UploadedTexture& source = *request.Source;
  int turn = static_cast<int>(std::lround(request.Angle / AngleStep)) % StepsPerTurn;
  if (turn < 0) turn += StepsPerTurn;
  const bool turned = turn != 0 || request.Flip != SDL_FLIP_NONE;
  const SDL_Color& tint = request.Tint;
  return {source.Id,
          source.Version,
          source.Smooth,
          request.Part.x,
          request.Part.y,
          request.Part.w,
          request.Part.h,
          request.Width,
          request.Height,
          turn,
          request.Flip,
          turned ? std::bit_cast<std::uint32_t>(request.Pivot.x) : 0u,
          turned ? std::bit_cast<std::uint32_t>(request.Pivot.y) : 0u,
          static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
              static_cast<std::uint32_t>(tint.b) << 8 | tint.a};
}

PreparedCopies::Layout PreparedCopies::LayoutOf(const CopyRequest& request, const Key& key) {
  const bool turned = key.Turn != 0 || key.Flip != SDL_FLIP_NONE;
  if (!turned) {
    const SDL_Rect whole{0, 0, key.Width, key.Height};
    return {whole, whole, false, request.Source->Opaque && request.Tint.a == 255};
  }
  // Turned about its pivot, the copy stays within the pivot's distance to the farthest corner.
  const float pivotX = std::bit_cast<float>(key.PivotX);
  const float pivotY = std::bit_cast<float>(key.PivotY);
  const float farX = std::max(pivotX, static_cast<float>(key.Width) - pivotX);
  const float farY = std::max(pivotY, static_cast<float>(key.Height) - pivotY);
  const int half = static_cast<int>(std::ceil(std::sqrt(farX * farX + farY * farY))) + TurnMargin;
  const SDL_Rect destination{half - static_cast<int>(std::floor(pivotX)), half - static_cast<int>(std::floor(pivotY)), key.Width,
                             key.Height};
  return {destination, {0, 0, 2 * half, 2 * half}, true, false};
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

bool PreparedCopies::EnsureScratch(const Layout& layout) {
  if (scratchWidth >= layout.Area.w && scratchHeight >= layout.Area.h) return true;
  const int width = NextPowerOfTwo(std::max(layout.Area.w, scratchWidth));
  const int height = NextPowerOfTwo(std::max(layout.Area.h, scratchHeight));
  scratch.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!scratch) {
    scratchWidth = scratchHeight = 0;
    Log::Warning(std::string("[SDL] cannot create a scratch target: ") + SDL_GetError());
    return false;
  }
  scratchWidth = width;
  scratchHeight = height;
  return true;
}

bool PreparedCopies::RenderInto(SDL_Texture* target, const CopyRequest& request, const Key& key, const Layout& layout) {
  SDL_Texture* source = request.Source->Copy;
  if (SDL_SetRenderTarget(renderer, target) != 0) return false;
  // The copy is written unblended, so the target holds its own pixels, tint included, for blending
  // later; a turned copy does not cover its area, which is cleared to transparent first.
  if (layout.Turned) {
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &layout.Area);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
  }
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, request.Tint.r, request.Tint.g, request.Tint.b);
  SDL_SetTextureAlphaMod(source, request.Tint.a);
  if (layout.Turned) {
    const SDL_FRect destination{static_cast<float>(layout.Destination.x), static_cast<float>(layout.Destination.y),
                                static_cast<float>(layout.Destination.w), static_cast<float>(layout.Destination.h)};
    const SDL_FPoint turnAbout{std::bit_cast<float>(key.PivotX), std::bit_cast<float>(key.PivotY)};
    SDL_RenderCopyExF(renderer, source, &request.Part, &destination, key.Turn * AngleStep, &turnAbout,
                      static_cast<SDL_RendererFlip>(key.Flip));
  } else {
    SDL_RenderCopy(renderer, source, &request.Part, &layout.Destination);
  }
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  return true;
}

const PreparedCopies::Kept* PreparedCopies::Prepare(const CopyRequest& request, const Key& key, const Layout& layout,
                                                    long frame) {
  Kept entry;
  entry.LastUsed = frame;
  if (!layout.Turned) {
    // Upright, the copy fills its own target exactly.
    entry.Copy.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.Width, key.Height));
    if (!entry.Copy) {
      Log::Warning(std::string("[SDL] cannot create a prepared copy: ") + SDL_GetError());
      return nullptr;
    }
    const bool drawn = RenderInto(entry.Copy.get(), request, key, layout);
    SDL_SetRenderTarget(renderer, nullptr);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(entry.Copy.get(), layout.Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entry.Extent = layout.Destination;
    entry.Bytes = static_cast<std::size_t>(key.Width) * static_cast<std::size_t>(key.Height) * 4;
  } else if (!TurnIntoKept(request, key, layout, entry)) {
    return nullptr;
  }
  bytes += entry.Bytes;
  ++made;
  return &kept.emplace(key, std::move(entry)).first->second;
}

bool PreparedCopies::TurnIntoKept(const CopyRequest& request, const Key& key, const Layout& layout, Kept& entry) {
  if (!EnsureScratch(layout) || !RenderInto(scratch.get(), request, key, layout)) {
    SDL_SetRenderTarget(renderer, nullptr);
    return false;
  }
  const SDL_Rect& area = layout.Area;
  readBack.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  const bool read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, readBack.data(), area.w * 4) == 0;
  SDL_SetRenderTarget(renderer, nullptr);
  if (!read) return false;

  // The copy keeps only the box around its visible pixels.
  int left = area.w, top = area.h, right = -1, bottom = -1;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      if ((readBack[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w) + static_cast<std::size_t>(x)] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  const SDL_Rect box = right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
  entry.Extent = {box.x - layout.Destination.x, box.y - layout.Destination.y, box.w, box.h};
  if (box.w > 0) {
    entry.Copy.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h));
    if (!entry.Copy) {
      Log::Warning(std::string("[SDL] cannot create a prepared copy: ") + SDL_GetError());
      return false;
    }
    const std::uint32_t* first = readBack.data() + static_cast<std::size_t>(box.y) * static_cast<std::size_t>(area.w) + static_cast<std::size_t>(box.x);
    SDL_UpdateTexture(entry.Copy.get(), nullptr, first, area.w * 4);
    SDL_SetTextureBlendMode(entry.Copy.get(), SDL_BLENDMODE_BLEND);
    entry.Bytes = static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) * 4;
  }
  return true;
}

void PreparedCopies::Blit(SDL_Texture* texture, const SDL_Rect& part, int x, int y) {
  const SDL_Rect destination{x, y, part.w, part.h};
  SDL_RenderCopy(renderer, texture, &part, &destination);
}

void PreparedCopies::Draw(const CopyRequest& request, SDL_Point at, long frame) {
  if (!request.Source || !request.Source->Copy || request.Width <= 0 || request.Height <= 0 || request.Part.w <= 0 ||
      request.Part.h <= 0 || request.Tint.a == 0) {
    return;
  }
  const Key key = KeyOf(request);
  const Layout layout = LayoutOf(request, key);
  const Kept* copy = nullptr;
  if (const auto found = kept.find(key); found != kept.end()) {
    found->second.LastUsed = frame;
    copy = &found->second;
  } else if (Admit(key) && MakeRoom(static_cast<std::size_t>(layout.Area.w) * static_cast<std::size_t>(layout.Area.h) * 4, frame)) {
    copy = Prepare(request, key, layout, frame);
  }
  if (copy) {
    if (copy->Copy) Blit(copy->Copy.get(), {0, 0, copy->Extent.w, copy->Extent.h}, at.x + copy->Extent.x, at.y + copy->Extent.y);
    return;
  }
  const bool drawn = EnsureScratch(layout) && RenderInto(scratch.get(), request, key, layout);
  SDL_SetRenderTarget(renderer, nullptr);
  if (!drawn) return;
  SDL_SetTextureBlendMode(scratch.get(), layout.Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Blit(scratch.get(), layout.Area, at.x - layout.Destination.x, at.y - layout.Destination.y);
}

void PreparedCopies::Evict(long frame, long unusedFrames) {
  std::erase_if(kept, [&](const auto& entry) {
    if (entry.second.LastUsed >= frame - unusedFrames) return false;
    bytes -= entry.second.Bytes;
    return true;
  });
}

}  // namespace Engine::Sdl
