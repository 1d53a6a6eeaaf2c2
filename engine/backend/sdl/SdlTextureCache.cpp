/*
 * Keeps one SDL copy of each engine texture under its id and converts the pixels again when the
 * version changes. The `Upload` that takes a frame finds or makes the entry, stamps it for `Evict`
 * and brings pixels and filter up to date; the other overload converts the pixels and fills in the
 * `Info` that callers receive.
 */
#include "engine/backend/sdl/SdlTextureCache.h"

#include <string>

#include "engine/backend/sdl/TexelShape.h"
#include "engine/core/Log.h"

namespace Engine::Sdl {
namespace {

// Every SDL renderer supports this format, and the software renderer blits it to its ARGB targets
// without converting each frame; engine textures are RGBA, so uploads convert once.
constexpr Uint32 UploadFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_ScaleMode ScaleModeOf(FilterMode filter) {
  return filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

}  // namespace

SDL_Texture* TextureCache::Get(const Texture& texture, long frame) { return Upload(texture, frame).Copy; }

const UploadedTexture& TextureCache::Upload(const Texture& texture, long frame) {
  auto [found, inserted] = entries.try_emplace(texture.Id());
  Entry& entry = found->second;
  entry.LastUsed = frame;
  if (inserted) {
    entry.Copy.reset(SDL_CreateTexture(renderer, UploadFormat, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height()));
    // The entry stays with a null copy, so later calls return `missing` without another attempt or
    // warning until it is evicted.
    if (!entry.Copy) {
      Log::Warning("[SDL] cannot create a texture for \"" + texture.Name() + "\": " + SDL_GetError());
      return missing;
    }
    SDL_SetTextureBlendMode(entry.Copy.get(), SDL_BLENDMODE_BLEND);
    // Set before the upload, which derives the smooth flag in `Info` from it.
    entry.Filter = texture.Filter;
    SDL_SetTextureScaleMode(entry.Copy.get(), ScaleModeOf(entry.Filter));
    Upload(texture, entry);
  } else if (!entry.Copy) {
    return missing;
  } else if (entry.Info.Version != texture.Version()) {
    Upload(texture, entry);
  }
  // A new filter needs no new pixels, only the scale mode and the flag.
  if (entry.Filter != texture.Filter) {
    entry.Filter = texture.Filter;
    SDL_SetTextureScaleMode(entry.Copy.get(), ScaleModeOf(entry.Filter));
    entry.Info.Smooth = entry.Filter != FilterMode::Point;
  }
  return entry.Info;
}

void TextureCache::Upload(const Texture& texture, Entry& entry) {
  const int pitch = texture.Width() * 4;
  void* converted = nullptr;
  if (keepTexels) {
    if (!entry.Texels) entry.Texels.reset(SDL_CreateRGBSurfaceWithFormat(0, texture.Width(), texture.Height(), 32, UploadFormat));
    // Converting straight into the surface works only when its rows have no padding, as the calls
    // below use one `pitch` for source and result.
    if (entry.Texels && entry.Texels->pitch == pitch) converted = entry.Texels->pixels;
  }
  if (!converted) {
    staging.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(texture.Height()));
    converted = staging.data();
  }
  SDL_ConvertPixels(texture.Width(), texture.Height(), SDL_PIXELFORMAT_RGBA32, texture.Pixels(), pitch, UploadFormat, converted, pitch);
  SDL_UpdateTexture(entry.Copy.get(), nullptr, converted, pitch);
  // If the staging buffer was used, the texel pointer is null, so `Info` does not offer a surface
  // that this upload did not fill.
  entry.Info = {entry.Copy.get(),
                texture.Id(),
                texture.Version(),
                texture.Width(),
                texture.Height(),
                TexelShape::IsOpaque(texture),
                TexelShape::IsRoundSymmetric(texture),
                entry.Filter != FilterMode::Point,
                converted == staging.data() ? nullptr : entry.Texels.get()};
  ++uploads;
}

void TextureCache::Evict(long frame, long unusedFrames) {
  std::erase_if(entries, [&](const auto& entry) { return entry.second.LastUsed < frame - unusedFrames; });
}

}  // namespace Engine::Sdl
