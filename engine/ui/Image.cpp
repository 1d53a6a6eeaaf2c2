/*
 * Builds the mesh of a sprite, or of a plain tinted rectangle when there is none, as a single
 * rectangle, a nine-part sliced frame, or a partial fill that is either a trimmed rectangle or a
 * radial fan. BuildMesh finds the texture coordinates of the sprite's corners and hands them to
 * the simple and filled paths; slicing derives its own from the border. Positions have y upwards
 * while texture rows run down, so `low` is the lower-left corner yet holds the larger v. Lengths
 * in texture pixels become canvas units when divided by PixelsPerUnit.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Texture coordinates of the sprite's lower-left and upper-right corners.
void SpriteUv(const Sprite* sprite, Vector2& low, Vector2& high) {
  if (!sprite) {
    low = {0.0f, 1.0f};
    high = {1.0f, 0.0f};
    return;
  }
  const Rect r = sprite->TextureRect();
  const float w = static_cast<float>(sprite->GetTexture().Width());
  const float h = static_cast<float>(sprite->GetTexture().Height());
  // For a sprite 64 rows high at the top of a texture of 128, v runs from 64 / 128 = 0.5 at the
  // bottom edge to 0 at the top.
  low = {r.x / w, (r.y + r.height) / h};
  high = {(r.x + r.width) / w, r.y / h};
}

Vector2 Between(Vector2 low, Vector2 high, Vector2 t) {
  return {low.x + (high.x - low.x) * t.x, low.y + (high.y - low.y) * t.y};
}

// Where the ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vector2 SquareEdgePoint(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const Vector2 d{std::cos(r), std::sin(r)};
  // Dividing by the larger component stretches the direction until it touches the square: 0
  // degrees gives (1, 0) and 45 degrees gives (1, 1). The larger component of a unit vector is at
  // least about 0.7, so it can't be zero.
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

constexpr std::array<float, 4> RadialStartDegrees{-90.0f, 0.0f, 90.0f, 180.0f};  // by FillOrigin360

}  // namespace

const Texture* Image::MainTexture() const { return SpriteSource ? &SpriteSource->GetTexture() : nullptr; }

// Gives texture pixels per canvas unit. A sprite of 200 pixels per unit against a reference of 100
// gives 2, so 64 pixels cover 32 units. A multiplier of zero or less counts as 1, which keeps it
// from zeroing the divisor.
float Image::PixelsPerUnit() const {
  const float spritePixels = SpriteSource ? SpriteSource->PixelsPerUnit() : 100.0f;
  float reference = 100.0f;
  if (const Canvas* canvas = GetRectTransform().GetCanvas()) {
    if (const CanvasScaler* scaler = canvas->Scaler()) reference = scaler->ReferencePixelsPerUnit;
  }
  const float multiplier = PixelsPerUnitMultiplier > 0.0f ? PixelsPerUnitMultiplier : 1.0f;
  return spritePixels / reference * multiplier;
}

void Image::SetNativeSize() {
  if (!SpriteSource) return;
  const float ppu = PixelsPerUnit();
  const Rect r = SpriteSource->TextureRect();
  RectTransform& rt = GetRectTransform();
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, r.width / ppu);
  rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, r.height / ppu);
}

Rect Image::AspectFitted(const Rect& rect) const {
  if (!SpriteSource || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  const Rect source = SpriteSource->TextureRect();
  if (source.width <= 0.0f || source.height <= 0.0f) return rect;
  const float spriteAspect = source.width / source.height;
  // The fraction of the width at which local zero lies. Shrinking around it keeps that point in
  // place: a square sprite in a 200 x 100 rectangle starting at x = -100 has pivotX 0.5, so the
  // width becomes 100 and x becomes -50.
  const float pivotX = -rect.x / rect.width;
  const float pivotY = -rect.y / rect.height;
  Rect fitted = rect;
  if (rect.width / rect.height > spriteAspect) {
    fitted.width = rect.height * spriteAspect;
    fitted.x += (rect.width - fitted.width) * pivotX;
  } else {
    fitted.height = rect.width / spriteAspect;
    fitted.y += (rect.height - fitted.height) * pivotY;
  }
  return fitted;
}

void Image::BuildMesh(VertexHelper& mesh, const Rect& rect) {
  Vector2 low, high;
  SpriteUv(SpriteSource, low, high);
  switch (Type) {
    case ImageType::Sliced:
      // Without a sprite there is no border to read, so this case falls back to the plain
      // rectangle below.
      if (SpriteSource) {
        AddSliced(mesh, rect);
        return;
      }
      break;
    case ImageType::Filled:
      AddFilled(mesh, PreserveAspect ? AspectFitted(rect) : rect, low, high);
      return;
    case ImageType::Simple:
      break;
  }
  mesh.AddRect(PreserveAspect && Type == ImageType::Simple ? AspectFitted(rect) : rect, Tint, low, high);
}

void Image::AddSliced(VertexHelper& mesh, const Rect& rect) const {
  const float ppu = PixelsPerUnit();
  const SpriteBorder border = SpriteSource->Border();
  float left = border.left / ppu;
  float right = border.right / ppu;
  float bottom = border.bottom / ppu;
  float top = border.top / ppu;
  // Borders too wide for the rectangle shrink in proportion: 20 and 40 in a width of 30 are halved
  // to 10 and 20, leaving no middle column. The second test avoids dividing by zero when both
  // borders are 0.
  if (left + right > rect.width && left + right > 0.0f) {
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0.0f) {
    const float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const Rect source = SpriteSource->TextureRect();
  const float texW = static_cast<float>(SpriteSource->GetTexture().Width());
  const float texH = static_cast<float>(SpriteSource->GetTexture().Height());
  const std::array<float, 4> xs{rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const std::array<float, 4> ys{rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // Texture coordinates use the unscaled border in texture pixels, so a shrunken corner still
  // shows its whole piece of the sprite.
  const std::array<float, 4> us{source.x / texW, (source.x + border.left) / texW,
                                (source.x + source.width - border.right) / texW, (source.x + source.width) / texW};
  // Texture rows run from the top, so v falls as y rises.
  const std::array<float, 4> vs{(source.y + source.height) / texH, (source.y + source.height - border.bottom) / texH,
                                (source.y + border.top) / texH, source.y / texH};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !FillCenter) continue;
      const float w = xs[i + 1] - xs[i];
      const float h = ys[j + 1] - ys[j];
      // Empty strips are skipped, so a sprite without borders yields just the centre rectangle.
      if (w <= 0.0f || h <= 0.0f) continue;
      mesh.AddRect({xs[i], ys[j], w, h}, Tint, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
    }
  }
}

void Image::AddFilled(VertexHelper& mesh, const Rect& rect, Vector2 low, Vector2 high) const {
  const float fill = Mathf::Clamp01(FillAmount);
  if (fill <= 0.0f) return;
  Rect part = rect;
  switch (Method) {
    case FillMethod::Horizontal:
      part.width = rect.width * fill;
      // Origin 1 fills from the right (or the top, in the vertical case); other values fill from
      // the left or bottom. The texture coordinates are trimmed along with the rectangle, so the
      // image is uncovered and not squeezed: a fill of 0.25 from the right keeps the last quarter
      // of both.
      if (FillOrigin == 1) {
        part.x = rect.x + rect.width - part.width;
        low.x += (high.x - low.x) * (1.0f - fill);
      } else {
        high.x = low.x + (high.x - low.x) * fill;
      }
      break;
    case FillMethod::Vertical:
      part.height = rect.height * fill;
      if (FillOrigin == 1) {
        part.y = rect.y + rect.height - part.height;
        low.y += (high.y - low.y) * (1.0f - fill);
      } else {
        high.y = low.y + (high.y - low.y) * fill;
      }
      break;
    case FillMethod::Radial360:
      AddRadial(mesh, rect, low, high);
      return;
  }
  mesh.AddRect(part, Tint, low, high);
}

void Image::AddRadial(VertexHelper& mesh, const Rect& rect, Vector2 low, Vector2 high) const {
  const float fill = Mathf::Clamp01(FillAmount);
  const float start = RadialStartDegrees[static_cast<std::size_t>(Mathf::Clamp(FillOrigin, 0, 3))];
  // Angles grow counter-clockwise, so a clockwise wipe counts them down.
  const float turn = FillClockwise ? -1.0f : 1.0f;
  const float sweep = fill * 360.0f;

  // Indices in the fan are relative to this vertex, the centre, as the mesh may already hold
  // others.
  const std::uint32_t first = mesh.VertexCount();
  auto add = [&](Vector2 square) {
    const Vector2 t{(square.x + 1.0f) * 0.5f, (square.y + 1.0f) * 0.5f};
    mesh.AddVert({rect.x + t.x * rect.width, rect.y + t.y * rect.height}, Tint, Between(low, high, t));
  };
  add({0.0f, 0.0f});
  add(SquareEdgePoint(start));
  // The corners the wipe passes, in the order it passes them.
  std::array<float, 4> passed{};
  std::size_t count = 0;
  for (int k = 0; k < 4; ++k) {
    // How far the wipe turns before reaching corner k. Starting at 90 degrees clockwise with half
    // filled, the sweep is 180 and the corners lie at 45, 315, 225 and 135, so only the two
    // right-hand ones are passed. Without them the fan would cut straight across the corners.
    const float along = Mathf::Repeat(turn * (45.0f + 90.0f * static_cast<float>(k) - start), 360.0f);
    if (along > 0.0f && along < sweep) passed[count++] = along;
  }
  // At most four values: an insertion sort (std::sort here trips a false array-bounds warning in g++ 12).
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t k = i; k > 0 && passed[k - 1] > passed[k]; --k) std::swap(passed[k - 1], passed[k]);
  }
  for (std::size_t i = 0; i < count; ++i) add(SquareEdgePoint(start + turn * passed[i]));
  add(SquareEdgePoint(start + turn * sweep));
  // Edge points leave out the centre, and n of them span n - 1 triangles. A full fill has the
  // start, four corners and the end, which coincides with the start, so 6 points make 5 triangles.
  const std::uint32_t edgePoints = mesh.VertexCount() - first - 1;
  for (std::uint32_t i = 1; i < edgePoints; ++i) mesh.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace Engine
