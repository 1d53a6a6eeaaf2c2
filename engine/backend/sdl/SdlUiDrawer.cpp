#include "engine/backend/sdl/SdlUiDrawer.h"

#include <cmath>

namespace Engine::Sdl {
namespace {

int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* r, TextureCache& textureCache, TextCache& textCache)
    : renderer(r), textures(textureCache), texts(textCache) {}

void UiDrawer::Draw(const Scene& scene, int height, long frame, SdlFrameStats& stats) {
  list.Build(scene);
  if (list.Commands().empty()) return;

  const float flip = static_cast<float>(height);
  vertices.resize(list.Vertices().size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const UiVertex& v = list.Vertices()[i];
    vertices[i] = {{v.Position.x, flip - v.Position.y},
                   {ToByte(v.Tint.r), ToByte(v.Tint.g), ToByte(v.Tint.b), ToByte(v.Tint.a)},
                   {v.Uv.x, v.Uv.y}};
  }
  // Untextured geometry blends by the renderer's draw mode, which starts as no blending at all.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (const UiDrawCommand& command : list.Commands()) {
    if (!Clip(command, height)) continue;
    if (command.Kind == UiDrawKind::Mesh) {
      DrawMesh(command, frame, stats);
    } else {
      DrawText(command, height, frame, stats);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

bool UiDrawer::Clip(const UiDrawCommand& command, int height) {
  if (!command.HasClip) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
  }
  const Rect& c = command.Clip;
  const int left = Round(c.x);
  const int right = Round(c.x + c.width);
  const int top = Round(static_cast<float>(height) - c.y - c.height);
  const int bottom = Round(static_cast<float>(height) - c.y);
  // Nothing shows through an empty clip; and SDL would take a rectangle of negative size as no clip at all.
  if (right <= left || bottom <= top) return false;
  const SDL_Rect rect{left, top, right - left, bottom - top};
  SDL_RenderSetClipRect(renderer, &rect);
  return true;
}

void UiDrawer::DrawMesh(const UiDrawCommand& command, long frame, SdlFrameStats& stats) {
  SDL_Texture* texture = nullptr;
  if (command.TextureSource) {
    texture = textures.Get(*command.TextureSource, frame);
    if (!texture) return;
  }
  // The list's indices are unsigned 32-bit; SDL reads them as int, which may alias them.
  const auto* indices = reinterpret_cast<const int*>(list.Indices().data() + command.FirstIndex);
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices,
                     static_cast<int>(command.IndexCount));
  ++stats.DrawCalls;
  ++stats.UiDrawCalls;
}

void UiDrawer::DrawText(const UiDrawCommand& command, int height, long frame, SdlFrameStats& stats) {
  for (std::uint32_t i = command.FirstRun; i < command.FirstRun + command.RunCount; ++i) {
    const UiTextRun& run = list.TextRuns()[i];
    const TextImage& image = texts.Get(list.TextOf(run), Round(run.PixelSize), run.Bold, run.Tint, frame);
    if (!image.Texture) continue;
    // Whole pixels keep the glyphs as crisp as SDL_ttf drew them.
    const SDL_Rect at{Round(run.Baseline.x), Round(static_cast<float>(height) - run.Baseline.y) - image.Ascent, image.Width,
                      image.Height};
    SDL_SetTextureColorMod(image.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(image.Texture, ToByte(run.Tint.a));
    SDL_RenderCopy(renderer, image.Texture, nullptr, &at);
    ++stats.DrawCalls;
    ++stats.UiDrawCalls;
    ++stats.UiTextRuns;
  }
}

}  // namespace Engine::Sdl
