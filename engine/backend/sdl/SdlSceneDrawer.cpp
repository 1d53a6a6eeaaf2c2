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
constexpr long CopyKeepFrames = 1800;
// A tiled sprite whose tiles shrink below a pixel would otherwise emit millions of quads.
constexpr long MaximumTilesPerItem = 1 << 16;

// The pixel edge nearest to a coordinate: a quad from edge a to edge b covers the pixels whose
// centres lie in [a, b), so a pixel centre on a left or top edge is inside.
float PixelEdge(float coordinate) { return std::ceil(coordinate - 0.5f); }

SDL_Color ToSdlColor(Color tint) { return {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)}; }

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Whether world text could reach the view before it is rasterised: a line is at most one font
// size high plus its spacing and each byte at most one font size wide. Size tags may make a line
// larger than that, so such text is not judged before it is rasterised.
bool MayReach(const TextMesh& mesh, float& halfWidth, float& halfHeight) {
  if (mesh.RichText && mesh.Text.find("<size=") != std::string::npos) return false;
  std::size_t lines = 1;
  std::size_t longest = 0;
  std::size_t current = 0;
  for (const char c : mesh.Text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  const float line = mesh.CharacterSize * static_cast<float>(mesh.FontSize);
  halfWidth = 0.5f * static_cast<float>(longest) * line;
  halfHeight = 0.75f * static_cast<float>(lines) * line;
  return true;
}

}  // namespace

SceneDrawer::Uv SceneDrawer::UvOf(const Sprite& sprite) {
  const Rect r = sprite.TextureRect();
  const float w = static_cast<float>(sprite.GetTexture().Width());
  const float h = static_cast<float>(sprite.GetTexture().Height());
  return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

SceneDrawer::SceneDrawer(SDL_Renderer* r, SdlSpritePath path, bool prepareCopies, std::filesystem::path fontFile)
    : renderer(r),
      spritePath(path),
      softwareRenderer(IsSoftware(r)),
      preparedCopies(prepareCopies && softwareRenderer && path == SdlSpritePath::Copies),
      textures(r, preparedCopies),
      copies(r),
      texts(r, std::move(fontFile)),
      ui(r, textures, texts, preparedCopies ? &copies : nullptr) {}

void SceneDrawer::Draw(const Scene& scene, int width, int height) {
  ++frame;
  stats = {};
  const long uploadsBefore = textures.Uploads();
  const long rasterisedBefore = texts.Rasterised();
  const long preparedBefore = copies.Made();

  const Camera* camera = scene.MainCamera();
  const bool world = camera && camera->OrthographicSize > 0.0f && height > 0;
  if (world) {
    const Vector3 eye = camera->Position();
    view = {eye.x, eye.y, static_cast<float>(height) / (2.0f * camera->OrthographicSize), static_cast<float>(width),
            static_cast<float>(height)};
    drawList.Build(scene);
  }
  if (!world || drawList.Items().empty() || !FloorCoversView(drawList.Items().front())) {
    const SDL_Color background = ToSdlColor(camera ? camera->Background : Color::Black());
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);
  }
  if (world) {
    for (const DrawItem& item : drawList.Items()) {
      if (item.SpriteSource) {
        DrawSprite(item);
      } else if (item.Text) {
        DrawText(item);
      }
    }
    Flush();
  }
  ui.Draw(scene, width, height, frame, stats);

  if (frame % EvictionInterval == 0) {
    textures.Evict(frame, TextureKeepFrames);
    texts.Evict(frame, TextKeepFrames);
    copies.Evict(frame, CopyKeepFrames);
  }
  stats.TextureUploads = static_cast<int>(textures.Uploads() - uploadsBefore);
  stats.TextsRasterised = static_cast<int>(texts.Rasterised() - rasterisedBefore);
  stats.CopiesPrepared = static_cast<int>(copies.Made() - preparedBefore);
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

SceneDrawer::Box SceneDrawer::BoxOf(const DrawItem& item) {
  const Sprite& sprite = *item.SpriteSource;
  const Vector2 size = item.DrawMode == SpriteDrawMode::Simple ? sprite.Size() : item.Size;
  const Vector2 pivot = sprite.Pivot();
  return {-pivot.x * size.x, -pivot.y * size.y, (1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y};
}

bool SceneDrawer::FloorCoversView(const DrawItem& item) {
  if (!preparedCopies || !item.SpriteSource || item.DrawMode != SpriteDrawMode::Tiled || ToByte(item.Tint.a) != 255) return false;
  const Placement placement = PlaceItem(item);
  if (placement.XAxisY != 0.0f || placement.YAxisX != 0.0f || placement.XAxisX <= 0.0f || placement.YAxisY >= 0.0f) return false;
  if (!textures.Upload(item.SpriteSource->GetTexture(), frame).Opaque) return false;
  const Box box = BoxOf(item);
  const TileRange tiles = VisibleTiles(*item.SpriteSource, placement, box);
  if (tiles.Empty()) return false;
  // Upright, the tiles' edges go to the nearest pixel edges, so neighbouring tiles meet exactly:
  // the floor covers the view when its first and last tiles shown reach the view's edges.
  const Box first = TileBox(tiles, box, tiles.FirstColumn, tiles.LastRow - 1);
  const Box last = TileBox(tiles, box, tiles.LastColumn - 1, tiles.FirstRow);
  const SDL_FPoint topLeft = placement.Map(first.Left, first.Top);
  const SDL_FPoint bottomRight = placement.Map(last.Right, last.Bottom);
  return PixelEdge(topLeft.x) <= 0.0f && PixelEdge(topLeft.y) <= 0.0f && PixelEdge(bottomRight.x) >= view.Width &&
         PixelEdge(bottomRight.y) >= view.Height;
}

void SceneDrawer::DrawSprite(const DrawItem& item) {
  const Sprite& sprite = *item.SpriteSource;
  const UploadedTexture& texture = textures.Upload(sprite.GetTexture(), frame);
  if (!texture.Copy) return;
  const Box box = BoxOf(item);
  const Placement placement = PlaceItem(item);
  if (!IsOnScreen(placement, box)) return;
  ++stats.Sprites;

  const SDL_Color tint = ToSdlColor(item.Tint);
  switch (item.DrawMode) {
    case SpriteDrawMode::Simple:
      if (spritePath == SdlSpritePath::Copies) {
        CopySprite(texture, sprite, item, placement, box, tint);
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
  const Placement placement = PlaceItem(item);
  // Name plates of snakes far off screen are not rasterised at all.
  float reachX = 0.0f;
  float reachY = 0.0f;
  if (MayReach(mesh, reachX, reachY) && !IsOnScreen(placement, {-reachX, -reachY, reachX, reachY})) return;
  const TextImage& image = texts.Get(mesh, frame);
  if (!image.Texture) return;
  // The image is rasterised at the mesh's font size; scale it so one line is CharacterSize x FontSize.
  const float unitsPerTexel = mesh.CharacterSize * static_cast<float>(mesh.FontSize) / image.LineTexels;
  const float halfWidth = 0.5f * static_cast<float>(image.Width) * unitsPerTexel;
  const float halfHeight = 0.5f * static_cast<float>(image.Height) * unitsPerTexel;
  const Box box{-halfWidth, -halfHeight, halfWidth, halfHeight};
  if (!IsOnScreen(placement, box)) return;
  ++stats.Texts;
  Copy(image.Source, {0, 0, image.Width, image.Height}, DestinationOf(item, placement, box), {255, 255, 255, ToByte(item.Tint.a)},
       false);
}

void SceneDrawer::AddSliced(const UploadedTexture& texture, const Sprite& sprite, const Placement& placement, const Box& box,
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

SceneDrawer::TileRange SceneDrawer::VisibleTiles(const Sprite& sprite, const Placement& placement, const Box& box) const {
  TileRange tiles;
  tiles.Tile = sprite.Size();
  const float det = placement.XAxisX * placement.YAxisY - placement.YAxisX * placement.XAxisY;
  if (tiles.Tile.x <= 0.0f || tiles.Tile.y <= 0.0f || det == 0.0f) return tiles;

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
  const long columns = static_cast<long>(std::ceil((box.Right - box.Left) / tiles.Tile.x));
  const long rows = static_cast<long>(std::ceil((box.Top - box.Bottom) / tiles.Tile.y));
  tiles.FirstColumn = std::max(0L, static_cast<long>(std::floor((minX - box.Left) / tiles.Tile.x)));
  tiles.LastColumn = std::min(columns, static_cast<long>(std::ceil((maxX - box.Left) / tiles.Tile.x)));
  tiles.FirstRow = std::max(0L, static_cast<long>(std::floor((minY - box.Bottom) / tiles.Tile.y)));
  tiles.LastRow = std::min(rows, static_cast<long>(std::ceil((maxY - box.Bottom) / tiles.Tile.y)));
  if (!tiles.Empty() && (tiles.LastColumn - tiles.FirstColumn) * (tiles.LastRow - tiles.FirstRow) > MaximumTilesPerItem) {
    tiles.LastColumn = tiles.FirstColumn;
  }
  return tiles;
}

SceneDrawer::Box SceneDrawer::TileBox(const TileRange& tiles, const Box& box, long column, long row) {
  return {box.Left + static_cast<float>(column) * tiles.Tile.x, box.Bottom + static_cast<float>(row) * tiles.Tile.y,
          std::min(box.Left + static_cast<float>(column + 1) * tiles.Tile.x, box.Right),
          std::min(box.Bottom + static_cast<float>(row + 1) * tiles.Tile.y, box.Top)};
}

void SceneDrawer::AddTiled(const UploadedTexture& texture, const Sprite& sprite, const Placement& placement, const Box& box,
                           SDL_Color tint) {
  const TileRange tiles = VisibleTiles(sprite, placement, box);
  if (tiles.Empty()) return;
  const Uv whole = UvOf(sprite);
  for (long row = tiles.FirstRow; row < tiles.LastRow; ++row) {
    for (long column = tiles.FirstColumn; column < tiles.LastColumn; ++column) {
      const Box tile = TileBox(tiles, box, column, row);
      const float shownU = (tile.Right - tile.Left) / tiles.Tile.x * (whole.Right - whole.Left);
      const float shownV = (tile.Top - tile.Bottom) / tiles.Tile.y * (whole.Bottom - whole.Top);
      AddQuad(texture, placement, tile, {whole.Left, whole.Bottom - shownV, whole.Left + shownU, whole.Bottom}, tint);
    }
  }
}

void SceneDrawer::AddQuad(const UploadedTexture& uploaded, const Placement& placement, const Box& box, const Uv& uv,
                          SDL_Color tint) {
  SDL_FPoint topLeft = placement.Map(box.Left, box.Top);
  SDL_FPoint topRight = placement.Map(box.Right, box.Top);
  SDL_FPoint bottomRight = placement.Map(box.Right, box.Bottom);
  SDL_FPoint bottomLeft = placement.Map(box.Left, box.Bottom);
  const bool upright = topLeft.x == bottomLeft.x && topLeft.y == topRight.y && bottomRight.x == topRight.x &&
                       bottomRight.y == bottomLeft.y && topLeft.x < topRight.x && topLeft.y < bottomLeft.y;
  if (upright && softwareRenderer) {
    // SDL's software renderer cuts an upright quad's position and size to whole pixels apart, which
    // leaves a column or row between quads that share an edge (tiles, slices); each edge goes to its
    // nearest pixel edge instead, so they meet exactly.
    const float left = PixelEdge(topLeft.x);
    const float top = PixelEdge(topLeft.y);
    const float right = PixelEdge(bottomRight.x);
    const float bottom = PixelEdge(bottomRight.y);
    if (left >= right || top >= bottom) return;
    topLeft = {left, top};
    topRight = {right, top};
    bottomRight = {right, bottom};
    bottomLeft = {left, bottom};
  }
  if (preparedCopies && upright) {
    // The copy SDL's software renderer would make of these two triangles, from the same numbers.
    Flush();
    const float w = static_cast<float>(uploaded.Width);
    const float h = static_cast<float>(uploaded.Height);
    SDL_Rect part{static_cast<int>(uv.Left * w), static_cast<int>(uv.Top * h), 0, 0};
    part.w = static_cast<int>(uv.Right * w - static_cast<float>(part.x));
    part.h = static_cast<int>(uv.Bottom * h - static_cast<float>(part.y));
    const SDL_Rect bounds{0, 0, uploaded.Width, uploaded.Height};
    const SDL_FRect destination{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    const SDL_FRect target{0.0f, 0.0f, view.Width, view.Height};
    if (!SDL_IntersectRect(&part, &bounds, &part) || !SDL_HasIntersectionF(&destination, &target)) return;
    CopyRequest request;
    request.Source = &uploaded;
    request.Part = part;
    request.Width = static_cast<int>(destination.w);
    request.Height = static_cast<int>(destination.h);
    request.Tint = tint;
    copies.Draw(request, {static_cast<int>(destination.x), static_cast<int>(destination.y)}, frame);
    ++stats.DrawCalls;
    return;
  }
  SDL_Texture* texture = uploaded.Copy;
  if (texture != batchTexture) {
    Flush();
    batchTexture = texture;
  }
  const int first = static_cast<int>(vertices.size());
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

SceneDrawer::Destination SceneDrawer::DestinationOf(const DrawItem& item, const Placement& placement, const Box& box) const {
  const float ppu = view.PixelsPerUnit;
  const float sx = std::abs(item.Scale.x) * ppu;
  const float sy = std::abs(item.Scale.y) * ppu;
  const bool flipX = item.Scale.x < 0.0f;
  const bool flipY = item.Scale.y < 0.0f;
  // SDL turns the copy about `pivot`, measured from the destination's top-left corner; a mirrored
  // copy has the item's origin mirrored inside it too.
  const SDL_FPoint pivot{(flipX ? box.Right : -box.Left) * sx, (flipY ? -box.Bottom : box.Top) * sy};
  // Counter-clockwise in the world is clockwise on a screen whose y grows downwards.
  return {{placement.OriginX - pivot.x, placement.OriginY - pivot.y, (box.Right - box.Left) * sx, (box.Top - box.Bottom) * sy},
          pivot,
          -static_cast<double>(item.Rotation),
          (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0)};
}

void SceneDrawer::CopySprite(const UploadedTexture& texture, const Sprite& sprite, const DrawItem& item,
                             const Placement& placement, const Box& box, SDL_Color tint) {
  const Rect r = sprite.TextureRect();
  const SDL_Rect source{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
                        static_cast<int>(std::lround(r.height))};
  const Destination destination = DestinationOf(item, placement, box);
  // A round sprite shown whole, square and turned about its centre may look the same upright.
  const bool round = texture.RoundSymmetric && box.Left == -box.Right && box.Bottom == -box.Top &&
                     static_cast<int>(destination.Rect.w) == static_cast<int>(destination.Rect.h) && source.w == texture.Width &&
                     source.h == texture.Height;
  Copy(texture, source, destination, tint, round);
}

void SceneDrawer::Copy(const UploadedTexture& texture, SDL_Rect source, const Destination& destination, SDL_Color tint, bool round) {
  Flush();
  ++stats.DrawCalls;
  if (preparedCopies) {
    const SDL_Rect bounds{0, 0, texture.Width, texture.Height};
    if (!SDL_IntersectRect(&source, &bounds, &source)) return;
    CopyRequest request;
    request.Source = &texture;
    request.Part = source;
    request.Width = static_cast<int>(destination.Rect.w);
    request.Height = static_cast<int>(destination.Rect.h);
    request.Tint = tint;
    request.Angle = destination.Angle;
    request.Pivot = destination.Pivot;
    request.Flip = destination.Flip;
    request.Round = round;
    copies.Draw(request, {static_cast<int>(destination.Rect.x), static_cast<int>(destination.Rect.y)}, frame);
    return;
  }
  SDL_Texture* copy = texture.Copy;
  SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(copy, tint.a);
  if (destination.Flip == 0 && std::fmod(destination.Angle, 360.0) == 0.0) {
    SDL_RenderCopyF(renderer, copy, &source, &destination.Rect);
  } else {
    SDL_RenderCopyExF(renderer, copy, &source, &destination.Rect, destination.Angle, &destination.Pivot,
                      static_cast<SDL_RendererFlip>(destination.Flip));
  }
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
