#include "engine/backend/sdl/SdlSceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace Engine::Sdl {
namespace {

// Caches are swept this often; a texture or string not drawn for the keep time is dropped (a
// texture that comes back later is uploaded again, a string rasterised again).
constexpr long EvictionInterval = 60;
constexpr long TextureKeepFrames = 600;
constexpr long TextKeepFrames = 300;
// A tiled sprite whose tiles shrink below a pixel would otherwise emit millions of quads.
constexpr long MaximumTilesPerItem = 1 << 16;

SDL_Color ToSdlColor(Color tint) { return {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)}; }

}  // namespace

SceneDrawer::Uv SceneDrawer::UvOf(const Sprite& sprite) {
  const Rect r = sprite.TextureRect();
  const float w = static_cast<float>(sprite.GetTexture().Width());
  const float h = static_cast<float>(sprite.GetTexture().Height());
  return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

SceneDrawer::SceneDrawer(SDL_Renderer* r, SdlSpritePath path, std::filesystem::path fontFile)
    : renderer(r), spritePath(path), textures(r), texts(r, std::move(fontFile)), ui(r, textures, texts) {
  SDL_RendererInfo info{};
  softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SceneDrawer::Draw(const Scene& scene, int width, int height) {
  ++frame;
  stats = {};
  const long uploadsBefore = textures.Uploads();
  const long rasterisedBefore = texts.Rasterised();

  const Camera* camera = scene.MainCamera();
  const SDL_Color background = ToSdlColor(camera ? camera->Background : Color::Black());
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer);
  if (camera && camera->OrthographicSize > 0.0f && height > 0) {
    const Vector3 eye = camera->Position();
    view = {eye.x, eye.y, static_cast<float>(height) / (2.0f * camera->OrthographicSize), static_cast<float>(width),
            static_cast<float>(height)};
    drawList.Build(scene);
    for (const DrawItem& item : drawList.Items()) {
      if (item.SpriteSource) {
        DrawSprite(item);
      } else if (item.Text) {
        DrawText(item);
      }
    }
    Flush();
  }
  ui.Draw(scene, height, frame, stats);

  if (frame % EvictionInterval == 0) {
    textures.Evict(frame, TextureKeepFrames);
    texts.Evict(frame, TextKeepFrames);
  }
  stats.TextureUploads = static_cast<int>(textures.Uploads() - uploadsBefore);
  stats.TextsRasterised = static_cast<int>(texts.Rasterised() - rasterisedBefore);
}

SceneDrawer::Placement SceneDrawer::PlaceItem(const DrawItem& item) const {
  const float radians = item.Rotation * Mathf::Deg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float ppu = view.PixelsPerUnit;
  const float sx = item.Scale.x * ppu;
  const float sy = item.Scale.y * ppu;
  // Screen y grows downwards, so every y component changes sign.
  return {(item.Position.x - view.CenterX) * ppu + view.Width * 0.5f,
          view.Height * 0.5f - (item.Position.y - view.CenterY) * ppu,
          c * sx,
          -s * sx,
          -s * sy,
          -c * sy};
}

bool SceneDrawer::IsOnScreen(const Placement& placement, const Box& box) const {
  const SDL_FPoint corners[4] = {placement.Map(box.Left, box.Bottom), placement.Map(box.Right, box.Bottom),
                                 placement.Map(box.Right, box.Top), placement.Map(box.Left, box.Top)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const SDL_FPoint& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return minX < maxX && minY < maxY && maxX > 0.0f && minX < view.Width && maxY > 0.0f && minY < view.Height;
}

void SceneDrawer::DrawSprite(const DrawItem& item) {
  const Sprite& sprite = *item.SpriteSource;
  SDL_Texture* texture = textures.Get(sprite.GetTexture(), frame);
  if (!texture) return;
  const Vector2 size = item.DrawMode == SpriteDrawMode::Simple ? sprite.Size() : item.Size;
  const Vector2 pivot = sprite.Pivot();
  const Box box{-pivot.x * size.x, -pivot.y * size.y, (1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y};
  const Placement placement = PlaceItem(item);
  if (!IsOnScreen(placement, box)) return;
  ++stats.Sprites;

  const SDL_Color tint = ToSdlColor(item.Tint);
  switch (item.DrawMode) {
    case SpriteDrawMode::Simple:
      if (spritePath == SdlSpritePath::Copies) {
        const Rect r = sprite.TextureRect();
        const SDL_Rect source{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                              static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
        Copy(texture, &source, item, placement, box, tint);
      } else {
        AddQuad(texture, placement, box, UvOf(sprite), tint);
      }
      break;
    case SpriteDrawMode::Sliced:
      AddSliced(texture, sprite, placement, box, tint);
      break;
    case SpriteDrawMode::Tiled:
      AddTiled(texture, sprite, placement, box, tint);
      break;
  }
}

void SceneDrawer::DrawText(const DrawItem& item) {
  const TextMesh& mesh = *item.Text;
  const TextImage& image = texts.Get(mesh, frame);
  if (!image.Texture) return;
  // The image is rasterised at the mesh's font size; scale it so one line is CharacterSize x FontSize.
  const float unitsPerTexel = mesh.CharacterSize * static_cast<float>(mesh.FontSize) / image.LineTexels;
  const float halfWidth = 0.5f * static_cast<float>(image.Width) * unitsPerTexel;
  const float halfHeight = 0.5f * static_cast<float>(image.Height) * unitsPerTexel;
  const Box box{-halfWidth, -halfHeight, halfWidth, halfHeight};
  const Placement placement = PlaceItem(item);
  if (!IsOnScreen(placement, box)) return;
  ++stats.Texts;
  Copy(image.Texture, nullptr, item, placement, box, {255, 255, 255, ToByte(item.Tint.a)});
}

void SceneDrawer::AddSliced(SDL_Texture* texture, const Sprite& sprite, const Placement& placement, const Box& box,
                            SDL_Color tint) {
  const Rect r = sprite.TextureRect();
  const SpriteBorder border = sprite.Border();
  const float ppu = sprite.PixelsPerUnit();
  // Borders keep their size in world units; when they do not fit, they share what there is.
  float left = border.left / ppu, right = border.right / ppu, bottom = border.bottom / ppu, top = border.top / ppu;
  const float width = box.Right - box.Left;
  const float height = box.Top - box.Bottom;
  if (left + right > width) {
    const float fit = width / (left + right);
    left *= fit;
    right *= fit;
  }
  if (bottom + top > height) {
    const float fit = height / (bottom + top);
    bottom *= fit;
    top *= fit;
  }
  const float xs[4] = {box.Left, box.Left + left, box.Right - right, box.Right};
  const float ys[4] = {box.Bottom, box.Bottom + bottom, box.Top - top, box.Top};
  const float w = static_cast<float>(sprite.GetTexture().Width());
  const float h = static_cast<float>(sprite.GetTexture().Height());
  const float us[4] = {r.x / w, (r.x + border.left) / w, (r.x + r.width - border.right) / w, (r.x + r.width) / w};
  // Matching ys, bottom to top; texture rows run from the top.
  const float vs[4] = {(r.y + r.height) / h, (r.y + r.height - border.bottom) / h, (r.y + border.top) / h, r.y / h};
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] <= ys[row]) continue;
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column]) continue;
      AddQuad(texture, placement, {xs[column], ys[row], xs[column + 1], ys[row + 1]},
              {us[column], vs[row + 1], us[column + 1], vs[row]}, tint);
    }
  }
}

void SceneDrawer::AddTiled(SDL_Texture* texture, const Sprite& sprite, const Placement& placement, const Box& box,
                           SDL_Color tint) {
  const Vector2 tile = sprite.Size();
  const float det = placement.XAxisX * placement.YAxisY - placement.YAxisX * placement.XAxisY;
  if (tile.x <= 0.0f || tile.y <= 0.0f || det == 0.0f) return;

  // The part of the box the target shows: the target's corners taken back into local units.
  float minX = box.Right, maxX = box.Left, minY = box.Top, maxY = box.Bottom;
  for (const SDL_FPoint corner : {SDL_FPoint{0, 0}, SDL_FPoint{view.Width, 0}, SDL_FPoint{0, view.Height},
                                  SDL_FPoint{view.Width, view.Height}}) {
    const float dx = corner.x - placement.OriginX;
    const float dy = corner.y - placement.OriginY;
    const float x = (placement.YAxisY * dx - placement.YAxisX * dy) / det;
    const float y = (placement.XAxisX * dy - placement.XAxisY * dx) / det;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Tiles start at the box's bottom-left corner; the last column and row are cut at the box's edge.
  const long columns = static_cast<long>(std::ceil((box.Right - box.Left) / tile.x));
  const long rows = static_cast<long>(std::ceil((box.Top - box.Bottom) / tile.y));
  const long firstColumn = std::max(0L, static_cast<long>(std::floor((minX - box.Left) / tile.x)));
  const long lastColumn = std::min(columns, static_cast<long>(std::ceil((maxX - box.Left) / tile.x)));
  const long firstRow = std::max(0L, static_cast<long>(std::floor((minY - box.Bottom) / tile.y)));
  const long lastRow = std::min(rows, static_cast<long>(std::ceil((maxY - box.Bottom) / tile.y)));
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  if ((lastColumn - firstColumn) * (lastRow - firstRow) > MaximumTilesPerItem) return;

  const Uv whole = UvOf(sprite);
  for (long row = firstRow; row < lastRow; ++row) {
    const float bottom = box.Bottom + static_cast<float>(row) * tile.y;
    const float top = std::min(box.Bottom + static_cast<float>(row + 1) * tile.y, box.Top);
    const float shownV = (top - bottom) / tile.y * (whole.Bottom - whole.Top);
    for (long column = firstColumn; column < lastColumn; ++column) {
      const float left = box.Left + static_cast<float>(column) * tile.x;
      const float right = std::min(box.Left + static_cast<float>(column + 1) * tile.x, box.Right);
      const float shownU = (right - left) / tile.x * (whole.Right - whole.Left);
      AddQuad(texture, placement, {left, bottom, right, top}, {whole.Left, whole.Bottom - shownV, whole.Left + shownU, whole.Bottom},
              tint);
    }
  }
}

void SceneDrawer::AddQuad(SDL_Texture* texture, const Placement& placement, const Box& box, const Uv& uv, SDL_Color tint) {
  if (texture != batchTexture) {
    Flush();
    batchTexture = texture;
  }
  const int first = static_cast<int>(vertices.size());
  const SDL_FPoint topLeft = placement.Map(box.Left, box.Top);
  const SDL_FPoint topRight = placement.Map(box.Right, box.Top);
  const SDL_FPoint bottomRight = placement.Map(box.Right, box.Bottom);
  const SDL_FPoint bottomLeft = placement.Map(box.Left, box.Bottom);
  vertices.push_back({topLeft, tint, {uv.Left, uv.Top}});
  vertices.push_back({topRight, tint, {uv.Right, uv.Top}});
  vertices.push_back({bottomRight, tint, {uv.Right, uv.Bottom}});
  vertices.push_back({bottomLeft, tint, {uv.Left, uv.Bottom}});
  // SDL's software renderer draws two triangles that make an upright rectangle as a plain copy,
  // which cannot turn the texture a quarter; a quad turned exactly so goes as a fan about its centre.
  if (softwareRenderer && topLeft.x == topRight.x) {
    vertices.push_back({{(topLeft.x + bottomRight.x) * 0.5f, (topLeft.y + bottomRight.y) * 0.5f},
                        tint,
                        {(uv.Left + uv.Right) * 0.5f, (uv.Top + uv.Bottom) * 0.5f}});
    for (const int corner : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) indices.push_back(first + corner);
    return;
  }
  for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
}

void SceneDrawer::Copy(SDL_Texture* texture, const SDL_Rect* source, const DrawItem& item, const Placement& placement,
                       const Box& box, SDL_Color tint) {
  Flush();
  const float ppu = view.PixelsPerUnit;
  const float sx = std::abs(item.Scale.x) * ppu;
  const float sy = std::abs(item.Scale.y) * ppu;
  const bool flipX = item.Scale.x < 0.0f;
  const bool flipY = item.Scale.y < 0.0f;
  // SDL turns the copy about `pivot`, measured from the destination's top-left corner; a mirrored
  // copy has the item's origin mirrored inside it too.
  const SDL_FPoint pivot{(flipX ? box.Right : -box.Left) * sx, (flipY ? -box.Bottom : box.Top) * sy};
  const SDL_FRect destination{placement.OriginX - pivot.x, placement.OriginY - pivot.y, (box.Right - box.Left) * sx, (box.Top - box.Bottom) * sy};
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  // Counter-clockwise in the world is clockwise on a screen whose y grows downwards.
  const double angle = -static_cast<double>(item.Rotation);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0 && std::fmod(angle, 360.0) == 0.0) {
    SDL_RenderCopyF(renderer, texture, source, &destination);
  } else {
    SDL_RenderCopyExF(renderer, texture, source, &destination, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
  }
  ++stats.DrawCalls;
}

void SceneDrawer::Flush() {
  if (vertices.empty()) return;
  SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ++stats.DrawCalls;
  vertices.clear();
  indices.clear();
}

}  // namespace Engine::Sdl
