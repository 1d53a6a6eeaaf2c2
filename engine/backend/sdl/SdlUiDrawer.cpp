/*
 * Builds the UI draw list for a scene and turns its commands into SDL calls, in list order.
 * Vertices are converted once per frame into a shared buffer before the command loop, since the
 * mesh commands index into it. Each command sets its own clip first, then goes down the mesh or
 * the text path. When prepared copies are present, meshes are split into rectangles and leftover
 * triangles, and translucent text takes the same copy route; otherwise both go straight to SDL.
 */
#include "engine/backend/sdl/SdlUiDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Sdl {
namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// The caches are held by reference and must outlive the drawer. `preparedCopies` may be null,
// which selects the plain SDL paths.
UiDrawer::UiDrawer(SDL_Renderer* r, TextureCache& textureCache, TextCache& textCache, PreparedCopies* preparedCopies)
    : renderer(r), textures(textureCache), texts(textCache), copies(preparedCopies) {}

void UiDrawer::Draw(const Scene& scene, int width, int height, long frame, SdlFrameStats& stats) {
  list.Build(scene);
  // Leaves before any renderer state is touched, so an empty UI changes neither clip nor blend
  // mode.
  if (list.Commands().empty()) return;
  target = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};

  // UI y grows upwards from the bottom edge, SDL's downwards from the top: at height 600, y = 50
  // becomes 550.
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
    // A skipped command leaves the previous clip in place, which does no harm because the next one
    // sets or clears it again.
    if (!Clip(command, height)) continue;
    if (command.Kind == UiDrawKind::Mesh) {
      DrawMesh(command, frame, stats);
    } else {
      DrawText(command, height, frame, stats);
    }
  }
  // The last command's clip would otherwise cut whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
}

bool UiDrawer::Clip(const UiDrawCommand& command, int height) {
  if (!command.HasClip) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
  }
  const Rect& c = command.Clip;
  // Edges are rounded, not sizes, so clips that share an edge still meet: x = 10.4 with width 5.2
  // gives 10 to 16. The upper edge in UI space is y + height, hence the top here: at height 600, y
  // = 100 and height 50 give 450 to 500.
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
  const UploadedTexture* uploaded = nullptr;
  if (command.TextureSource) {
    uploaded = &textures.Upload(*command.TextureSource, frame);
    // Going on with a null texture would paint the mesh as plain coloured triangles, so it is left
    // out.
    if (!uploaded->Copy) return;
  }
  if (copies) {
    DrawMeshAsCopies(command, uploaded, frame, stats);
    return;
  }
  SDL_Texture* texture = uploaded ? uploaded->Copy : nullptr;
  // The list's indices are unsigned 32-bit; SDL reads them as int, which may alias them.
  const auto* indices = reinterpret_cast<const int*>(list.Indices().data() + command.FirstIndex);
  // The whole vertex buffer is passed because the indices count from its start, not from the
  // command's first vertex.
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices,
                     static_cast<int>(command.IndexCount));
  ++stats.DrawCalls;
  ++stats.UiDrawCalls;
}

void UiDrawer::DrawMeshAsCopies(const UiDrawCommand& command, const UploadedTexture* texture, long frame,
                                SdlFrameStats& stats) {
  // The list's indices are unsigned 32-bit; SDL reads them as int, which may alias them.
  const auto* indices = reinterpret_cast<const int*>(list.Indices().data() + command.FirstIndex);
  const int count = static_cast<int>(command.IndexCount);
  // Triangles that are not half of an upright rectangle go to SDL together, between the rectangles.
  int pending = 0;
  // The waiting triangles are always one unbroken run of indices, from `pending` on, because each
  // rectangle flushes them first.
  int pendingCount = 0;
  auto flush = [&] {
    if (pendingCount == 0) return;
    SDL_RenderGeometry(renderer, texture ? texture->Copy : nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices + pending, pendingCount);
    ++stats.DrawCalls;
    ++stats.UiDrawCalls;
    pendingCount = 0;
  };
  int i = 0;
  // A failed test moves on by one triangle, so a rectangle may begin at any triangle. With 15
  // indices, a rectangle at 0, a lone triangle at 6 and a rectangle at 9, the triangle is flushed
  // before the second rectangle, which keeps the painting order.
  while (i + 2 < count) {
    if (i + 5 < count && IsRectangle(indices + i)) {
      flush();
      DrawRectangle(indices + i, texture, frame);
      ++stats.DrawCalls;
      ++stats.UiDrawCalls;
      i += 6;
      continue;
    }
    if (pendingCount == 0) pending = i;
    pendingCount += 3;
    i += 3;
  }
  flush();
}

bool UiDrawer::IsRectangle(const int* six) const {
  // Two triangles over four corners, two of them shared.
  int corners[4];
  // Collects the different indices in order of appearance: 0,1,2,2,1,3 gives 0,1,2,3. A fifth one
  // ends the test.
  int distinct = 0;
  for (int j = 0; j < 6; ++j) {
    if (std::find(corners, corners + distinct, six[j]) == corners + distinct) {
      if (distinct == 4) return false;
      corners[distinct++] = six[j];
    }
  }
  if (distinct != 4) return false;
  const SDL_Vertex& first = vertices[static_cast<std::size_t>(corners[0])];
  float left = first.position.x, right = left, top = first.position.y, bottom = top;
  for (const int k : corners) {
    const SDL_Vertex& v = vertices[static_cast<std::size_t>(k)];
    // A fill or a copy takes a single tint, so a gradient has to stay as triangles.
    if (std::memcmp(&v.color, &first.color, sizeof(SDL_Color)) != 0) return false;
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  if (!(left < right && top < bottom)) return false;
  // Each corner on the rectangle's corners, each its own, with the texture laid upright over it:
  // u follows x alone and v follows y alone, growing the same way.
  int seen = 0;
  for (const int k : corners) {
    const SDL_Vertex& v = vertices[static_cast<std::size_t>(k)];
    const bool atLeft = v.position.x == left, atTop = v.position.y == top;
    if (!(atLeft || v.position.x == right) || !(atTop || v.position.y == bottom)) return false;
    // One bit per corner: top left 1, top right 2, bottom left 4, bottom right 8. Two vertices on
    // the same corner leave a bit unset, so the sum stays short of 0xF.
    seen |= 1 << ((atLeft ? 0 : 1) + (atTop ? 0 : 2));
    for (const int o : corners) {
      const SDL_Vertex& w = vertices[static_cast<std::size_t>(o)];
      // A copy takes one unmirrored block of texels, so mirrored or turned coordinates fail here,
      // as does a quad whose corners all share one texture coordinate.
      if ((w.position.x == v.position.x) != (w.tex_coord.x == v.tex_coord.x)) return false;
      if ((w.position.y == v.position.y) != (w.tex_coord.y == v.tex_coord.y)) return false;
      if (w.position.x > v.position.x && w.tex_coord.x < v.tex_coord.x) return false;
      if (w.position.y > v.position.y && w.tex_coord.y < v.tex_coord.y) return false;
    }
  }
  // The two triangles cover it when they share its diagonal.
  return seen == 0xF && six[0] != six[1];
}

// Needs six indices that passed `IsRectangle`, and `copies` set when there is a texture.
void UiDrawer::DrawRectangle(const int* six, const UploadedTexture* texture, long frame) {
  const SDL_Vertex* topLeft = &vertices[static_cast<std::size_t>(six[0])];
  const SDL_Vertex* bottomRight = topLeft;
  for (int j = 1; j < 6; ++j) {
    const SDL_Vertex& v = vertices[static_cast<std::size_t>(six[j])];
    // From whichever corner it starts, the scan ends on the true top left, the one corner with
    // neither a larger x nor a larger y than the rest; bottom right likewise.
    if (v.position.x <= topLeft->position.x && v.position.y <= topLeft->position.y) topLeft = &v;
    if (v.position.x >= bottomRight->position.x && v.position.y >= bottomRight->position.y) bottomRight = &v;
  }
  // Whole pixels whose centres the triangles would cover.
  const int x = Round(topLeft->position.x);
  const int y = Round(topLeft->position.y);
  // Edges from 10.4 to 20.6 give x = 10 and w = 11, the pixels centred at 10.5 to 20.5. Edges at
  // 10.6 and 11.4 both round to 11 and draw nothing.
  const SDL_Rect destination{x, y, Round(bottomRight->position.x) - x, Round(bottomRight->position.y) - y};
  if (destination.w <= 0 || destination.h <= 0) return;
  const SDL_Color tint = topLeft->color;
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, tint.r, tint.g, tint.b, tint.a);
    SDL_RenderFillRect(renderer, &destination);
    return;
  }
  const float w = static_cast<float>(texture->Width);
  const float h = static_cast<float>(texture->Height);
  // Texture coordinates become whole texels: 0.25 to 0.75 of a width of 64 is u = 16, 32 texels
  // wide.
  const int u = Round(topLeft->tex_coord.x * w);
  const int v = Round(topLeft->tex_coord.y * h);
  SDL_Rect part{u, v, Round(bottomRight->tex_coord.x * w) - u, Round(bottomRight->tex_coord.y * h) - v};
  const SDL_Rect bounds{0, 0, texture->Width, texture->Height};
  // Keeps the block within the texture; false also when rounding left it empty.
  if (!SDL_IntersectRect(&part, &bounds, &part)) return;
  CopyRequest request;
  request.Source = texture;
  request.Part = part;
  request.Width = destination.w;
  request.Height = destination.h;
  request.Tint = tint;
  copies->Draw(request, {destination.x, destination.y}, frame);
}

void UiDrawer::DrawText(const UiDrawCommand& command, int height, long frame, SdlFrameStats& stats) {
  for (std::uint32_t i = command.FirstRun; i < command.FirstRun + command.RunCount; ++i) {
    const UiTextRun& run = list.TextRuns()[i];
    // The tint goes into the cache lookup and the draws below use white, so only alpha is applied
    // here. The image's top is its baseline less the ascent: at height 600, baseline 100 and
    // ascent 12 give 488.
    const TextImage& image = texts.Get(list.TextOf(run), Round(run.PixelSize), run.Bold, run.Tint, frame);
    if (!image.Texture) continue;
    // Whole pixels keep the glyphs as crisp as SDL_ttf drew them.
    const SDL_Rect at{Round(run.Baseline.x), Round(static_cast<float>(height) - run.Baseline.y) - image.Ascent, image.Width,
                      image.Height};
    const Uint8 alpha = ToByte(run.Tint.a);
    ++stats.DrawCalls;
    ++stats.UiDrawCalls;
    ++stats.UiTextRuns;
    if (copies && alpha < 255) {
      // Faded text (outlines and shadows are) blends faster with its alpha applied beforehand.
      CopyRequest request;
      request.Source = &image.Source;
      request.Part = {0, 0, image.Width, image.Height};
      request.Width = image.Width;
      request.Height = image.Height;
      request.Tint = {255, 255, 255, alpha};
      copies->Draw(request, {at.x, at.y}, frame);
      continue;
    }
    // Both mods stay on a texture until changed, so they are set before each copy; an earlier run
    // may have left another alpha.
    SDL_SetTextureColorMod(image.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(image.Texture, alpha);
    SDL_RenderCopy(renderer, image.Texture, nullptr, &at);
  }
}

}  // namespace Engine::Sdl
