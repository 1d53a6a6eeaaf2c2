/*
 * Paints the settings page's two card looks and its check badge once, and hands them out as raw
 * sprite pointers. Get builds the single instance on its first call; the constructor draws each
 * picture on a Canvas, wraps it as a sprite, registers it with Resources and keeps shared
 * ownership, which keeps the pointers valid.
 */
#include "Art/SettingsPageArt.h"

#include <algorithm>

#include "Art/Canvas.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

constexpr float CornerRadius = 18.0f;
// One pixel to one canvas unit at the canvas's reference density.
constexpr float PixelsPerUnit = 100.0f;
constexpr Color Face = HexColor(0x1F1839);
constexpr Color ChosenFace = HexColor(0x2C2458);
constexpr Color Accent = HexColor(0x54DB75);

// The corner radius shrinks together with the box, so the rim keeps its width around the corners:
// an inset of 5 gives a radius of 13. The inset has to stay below CornerRadius.
float Card(Vector2 p, float inset) {
  const float size = static_cast<float>(SettingsPageArt::CardSize);
  return Distance::RoundedBox(p, {inset, inset}, {size - inset, size - inset}, CornerRadius - inset);
}

// A card face with a rim of `rimWidth` pixels, and a soft light along its top edge.
Canvas DrawCard(Color face, Color rim, float rimWidth) {
  const int size = SettingsPageArt::CardSize;
  Canvas canvas(size, size);
  canvas.FillShape([](Vector2 p) { return Card(p, 0.0f); }, rim);
  canvas.FillShape([rimWidth](Vector2 p) { return Card(p, rimWidth); }, face);
  const Color sheen{1.0f, 1.0f, 1.0f, 0.08f};
  // Taking the larger distance intersects the face with the half-plane above 0.4 * 64 = 25.6
  // pixels, so the sheen follows the rounded top corners and leaves the rim alone.
  canvas.FillShape([rimWidth](Vector2 p) { return std::max(Card(p, rimWidth), p.y - 0.4f * SettingsPageArt::CardSize); }, sheen);
  return canvas;
}

std::shared_ptr<Engine::Sprite> Sliced(const char* name, const Canvas& canvas) {
  // The border must be at least the corner radius, or stretching would distort the curve. Here 24
  // covers the 18 pixel corners and leaves 64 - 48 = 16 pixels to stretch.
  const float b = SettingsPageArt::CardBorder;
  const float size = static_cast<float>(SettingsPageArt::CardSize);
  return std::make_shared<Engine::Sprite>(name, canvas.ToTexture(name), Engine::Rect{0, 0, size, size}, Vector2{0.5f, 0.5f},
                                          PixelsPerUnit, Engine::SpriteBorder{b, b, b, b});
}

std::shared_ptr<Engine::Sprite> DrawBadge() {
  const float size = static_cast<float>(SettingsPageArt::BadgeSize);
  Canvas canvas(SettingsPageArt::BadgeSize, SettingsPageArt::BadgeSize);
  const Vector2 centre{size / 2, size / 2};
  canvas.FillCircle(centre, size / 2 - 1.0f, Color::White());
  // Radii of 31 and 27 leave a white ring four pixels wide around the accent disc.
  canvas.FillCircle(centre, size / 2 - 5.0f, Accent);
  const Color tick = Color::White();
  canvas.FillShape(
      [size](Vector2 p) {
        // Both strokes share the point (0.44, 0.69), so their union forms one connected tick.
        // Coordinates are fractions of the badge size.
        return std::min(Distance::Segment(p, Vector2{0.27f, 0.52f} * size, Vector2{0.44f, 0.69f} * size, 0.06f * size),
                        Distance::Segment(p, Vector2{0.44f, 0.69f} * size, Vector2{0.74f, 0.34f} * size, 0.06f * size));
      },
      tick);
  return Engine::Sprite::FromTexture(canvas.ToTexture("T_SettingsPage_Badge"), PixelsPerUnit);
}

}  // namespace

const SettingsPageArt& SettingsPageArt::Get() {
  static const SettingsPageArt art;
  return art;
}

SettingsPageArt::SettingsPageArt() {
  owned = {Sliced("T_SettingsPage_CardOff", DrawCard(Face, Color{1.0f, 1.0f, 1.0f, 0.22f}, 2.0f)),
           Sliced("T_SettingsPage_CardOn", DrawCard(ChosenFace, Accent, 5.0f)), DrawBadge()};
  for (const auto& sprite : owned) Engine::Resources::AddSprite(sprite);
  // These indices depend on the order of the list above.
  CardOff = owned[0].get();
  CardOn = owned[1].get();
  Badge = owned[2].get();
}

}  // namespace Art
