/*
 * Draws the theme page's ring, corner mask and background once, on the first call of Get, and
 * keeps them for the rest of the run. The two white shapes become nine-sliced sprites that are
 * registered with the engine's resources, while the background stays a plain texture held by the
 * object.
 */
#include "Art/ThemePageArt.h"

#include <algorithm>
#include <cmath>

#include "Art/Canvas.h"
#include "Art/Noise.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

// Smaller than the 16-pixel slice border, so the whole curve lies in the corner slices and keeps
// its shape when the sprite is stretched.
constexpr float CornerRadius = 12.0f;
constexpr float RingWidth = 5.0f;
// One pixel to one canvas unit at the canvas's reference density.
constexpr float PixelsPerUnit = 100.0f;
constexpr int LightCount = 9;

// A square of side `Size` inset by `inset`, with corners rounded by `radius`.
float RoundedSquare(Vector2 p, float inset, float radius) {
  const float side = ThemePageArt::Size;
  return Distance::RoundedBox(p, {inset, inset}, {side - inset, side - inset}, radius);
}

std::shared_ptr<Engine::Sprite> Sliced(const char* name, const Canvas& canvas) {
  const float b = ThemePageArt::Border;
  return std::make_shared<Engine::Sprite>(name, canvas.ToTexture(name), Engine::Rect{0, 0, ThemePageArt::Size, ThemePageArt::Size},
                                          Vector2{0.5f, 0.5f}, PixelsPerUnit, Engine::SpriteBorder{b, b, b, b});
}

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f}; }

// The page colour in the middle, lighter and bluer at the top left, darker at the bottom right.
Canvas PaintBackground() {
  constexpr float w = ThemePageArt::BackgroundWidth;
  constexpr float h = ThemePageArt::BackgroundHeight;
  const Color light = HexColor(0x3A2F78);
  const Color dark = HexColor(0x120E26);
  Canvas canvas(ThemePageArt::BackgroundWidth, ThemePageArt::BackgroundHeight);
  canvas.Paint([&](Vector2 p) {
    // The middle gives 0.5, the top left corner 0.06 and the bottom right 0.94; the vertical
    // position weighs more than the horizontal.
    const float t = std::clamp(0.5f + 0.55f * ((p.x / w - 0.5f) * 0.6f + (p.y / h - 0.5f)), 0.0f, 1.0f);
    return t < 0.5f ? Mix(light, ThemePageArt::PageColour, t * 2.0f) : Mix(ThemePageArt::PageColour, dark, t * 2.0f - 1.0f);
  });
  for (int i = 0; i < LightCount; ++i) {
    const Vector2 centre{Noise::Random01(i, 1, 71u) * w, Noise::Random01(i, 2, 71u) * h};
    const float radius = 10.0f + 26.0f * Noise::Random01(i, 3, 71u);
    const float alpha = 0.03f + 0.05f * Noise::Random01(i, 4, 71u);
    // The margin leaves room for the ring's 0.8-pixel half width and its soft edge inside the box
    // being filled.
    const float reach = radius + 2.0f;
    canvas.FillShape([=](Vector2 p) { return std::abs(Distance::Circle(p, centre, radius)) - 0.8f; }, {0.75f, 0.65f, 1.0f, alpha},
                     centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    canvas.FillCircle(centre, radius, {0.6f, 0.5f, 1.0f, 0.6f * alpha});
  }
  return canvas;
}

}  // namespace

const ThemePageArt& ThemePageArt::Get() {
  static const ThemePageArt art;
  return art;
}

ThemePageArt::ThemePageArt() {
  Canvas ring(Size, Size);
  // The larger of the outer distance and the negated inner one cuts the inner square out. Reducing
  // the inner radius by the ring's width keeps the ring equally thick around the corners.
  ring.FillShape([](Vector2 p) { return std::max(RoundedSquare(p, 0.0f, CornerRadius), -RoundedSquare(p, RingWidth, CornerRadius - RingWidth)); },
                 Color::White());
  Canvas corners(Size, Size);
  corners.FillShape([](Vector2 p) { return -RoundedSquare(p, 0.0f, CornerRadius); }, Color::White());
  for (auto sprite : {Sliced("T_ThemePage_Frame", ring), Sliced("T_ThemePage_Corners", corners)}) {
    Engine::Resources::AddSprite(sprite);
    owned.push_back(sprite);
  }
  // These raw pointers depend on the order of the list above and stay valid because `owned` holds
  // the sprites.
  Frame = owned[0].get();
  TileCorners = owned[1].get();
  Background = PaintBackground().ToTexture("T_ThemePage_Background");
}

}  // namespace Art
