#include "Art/ThemePageArt.h"

#include <algorithm>
#include <cmath>

#include "Art/Canvas.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Vector2;

constexpr float CornerRadius = 12.0f;
constexpr float RingWidth = 5.0f;
// One pixel to one canvas unit at the canvas's reference density.
constexpr float PixelsPerUnit = 100.0f;
// The page's backdrop colour, which the corners blend into.
constexpr Engine::Color Backdrop{31.0f / 255.0f, 24.0f / 255.0f, 57.0f / 255.0f, 1.0f};

// Signed distance to a square of side `Size` inset by `inset`, with corners rounded by `radius`.
float RoundedSquare(Vector2 p, float inset, float radius) {
  const float half = ThemePageArt::Size / 2.0f - inset;
  const float qx = std::fabs(p.x - ThemePageArt::Size / 2.0f) - (half - radius);
  const float qy = std::fabs(p.y - ThemePageArt::Size / 2.0f) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Engine::Sprite> Sliced(const char* name, const Canvas& canvas) {
  const float b = ThemePageArt::Border;
  return std::make_shared<Engine::Sprite>(name, canvas.ToTexture(name), Engine::Rect{0, 0, ThemePageArt::Size, ThemePageArt::Size},
                                          Vector2{0.5f, 0.5f}, PixelsPerUnit, Engine::SpriteBorder{b, b, b, b});
}

}  // namespace

const ThemePageArt& ThemePageArt::Get() {
  static const ThemePageArt art;
  return art;
}

ThemePageArt::ThemePageArt() {
  Canvas ring(Size, Size);
  ring.FillShape([](Vector2 p) { return std::max(RoundedSquare(p, 0.0f, CornerRadius), -RoundedSquare(p, RingWidth, CornerRadius - RingWidth)); },
                 Engine::Color::White());
  Canvas corners(Size, Size);
  corners.FillShape([](Vector2 p) { return -RoundedSquare(p, 0.0f, CornerRadius); }, Backdrop);
  for (auto sprite : {Sliced("T_ThemePage_Frame", ring), Sliced("T_ThemePage_Corners", corners)}) {
    Engine::Resources::AddSprite(sprite);
    owned.push_back(sprite);
  }
  Frame = owned[0].get();
  TileCorners = owned[1].get();
}

}  // namespace Art
