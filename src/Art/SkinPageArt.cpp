/*
 * Paints the skin page's card, pill, dot and backdrop and publishes them as sprites. Get creates
 * the single instance on its first call, and its constructor passes each painted canvas through
 * one helper that builds the sprite, registers it and retains it. The card and pill also carry
 * borders for nine-slicing, which must match the curves painted into them.
 */
#include "Art/SkinPageArt.h"

#include <algorithm>
#include <cmath>

#include "Art/Canvas.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

// Two pixels to one canvas unit at the canvas's reference density of 100 pixels a unit.
constexpr float UiPixelsPerUnit = 200.0f;
constexpr float CardRadius = 20.0f;
constexpr float CardRim = 2.5f;
constexpr Color StageShadow{10.0f / 255.0f, 7.0f / 255.0f, 24.0f / 255.0f, 1.0f};

float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Color Grey(float level, float alpha = 1.0f) { return {level, level, level, alpha}; }

// A rounded card: a body a little darker than white, lighter towards the top, inside a white rim.
Canvas PaintCard() {
  constexpr float side = SkinPageArt::CardSize;
  Canvas canvas(SkinPageArt::CardSize, SkinPageArt::CardSize);
  canvas.FillShape([](Vector2 p) { return Distance::RoundedBox(p, {0, 0}, {side, side}, CardRadius); }, Color::White());
  const Vector2 inset{CardRim, CardRim};
  // The inner radius is reduced by the rim width, 20 - 2.5 = 17.5, which keeps the rim even around
  // the corners.
  canvas.FillShape([=](Vector2 p) { return Distance::RoundedBox(p, inset, Vector2{side, side} - inset, CardRadius - CardRim); }, Grey(0.84f));
  // The factor runs from 1.12 at the top to 1 at the bottom, taking the 0.84 body to about 0.94 at
  // its lightest.
  canvas.Shade([](Vector2 p) { return 1.0f + 0.12f * (1.0f - p.y / side); });
  return canvas;
}

// A capsule, lighter at the top.
Canvas PaintPill() {
  constexpr float w = SkinPageArt::PillWidth;
  constexpr float h = SkinPageArt::PillHeight;
  Canvas canvas(SkinPageArt::PillWidth, SkinPageArt::PillHeight);
  canvas.FillShape([](Vector2 p) { return Distance::RoundedBox(p, {0, 0}, {w, h}, h / 2.0f); }, Grey(0.86f));
  // The cap is the factor that brings the 0.86 body exactly to white. Without it the top would ask
  // for 1.2 * 0.86 = 1.03; with it, roughly the top 18 of 96 rows are plain white.
  canvas.Shade([](Vector2 p) { return std::min(1.0f / 0.86f, 1.0f + 0.2f * (1.0f - p.y / h)); });
  return canvas;
}

Canvas PaintDot() {
  constexpr float side = SkinPageArt::DotSize;
  Canvas canvas(SkinPageArt::DotSize, SkinPageArt::DotSize);
  canvas.FillCircle({side / 2.0f, side / 2.0f}, side / 2.0f - 1.0f, Color::White());
  return canvas;
}

// Clear in the middle, the shadow colour growing towards the edges and a little more at the top
// and bottom, where the page's texts sit.
Canvas PaintStage() {
  constexpr float w = SkinPageArt::StageWidth;
  constexpr float h = SkinPageArt::StageHeight;
  Canvas canvas(SkinPageArt::StageWidth, SkinPageArt::StageHeight);
  canvas.Paint([](Vector2 p) {
    // Maps the picture to -1..1 on both axes, so the falloff is an ellipse that follows the
    // picture's proportions.
    const Vector2 q{(p.x / w - 0.5f) * 2.0f, (p.y / h - 0.5f) * 2.0f};
    // Dividing by the square root of two makes reach 1 in the corners and about 0.71 at the middle
    // of an edge.
    const float reach = std::sqrt(q.x * q.x + q.y * q.y) / std::sqrt(2.0f);
    // The middle of a side edge gets about 0.5, the middle of the top or bottom about 0.75 through
    // the second term, and a corner would reach 1.05 but is held at 0.9 so that some of the floor
    // still shows.
    const float alpha = std::min(0.9f, 0.8f * SmoothStep(0.3f, 1.0f, reach) + 0.25f * SmoothStep(0.6f, 1.0f, std::abs(q.y)));
    return Color{StageShadow.r, StageShadow.g, StageShadow.b, alpha};
  });
  return canvas;
}

}  // namespace

const SkinPageArt& SkinPageArt::Get() {
  static const SkinPageArt art;
  return art;
}

SkinPageArt::SkinPageArt() {
  const float card = CardBorder;
  // Half the height makes the border as wide as the round ends, 48 pixels. That leaves 128 - 96 =
  // 32 columns to stretch and no rows.
  const float pill = PillHeight / 2.0f;
  const auto add = [this](const char* name, const Canvas& canvas, int width, int height, float pixelsPerUnit, Engine::SpriteBorder border) {
    auto sprite = std::make_shared<Engine::Sprite>(name, canvas.ToTexture(name),
                                                   Engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                                   Vector2{0.5f, 0.5f}, pixelsPerUnit, border);
    Engine::Resources::AddSprite(sprite);
    // The returned raw pointer stays valid because this list shares ownership for as long as the
    // instance lives.
    owned.push_back(sprite);
    return sprite.get();
  };
  Card = add("T_SkinPage_Card", PaintCard(), CardSize, CardSize, CardPixelsPerUnit, {card, card, card, card});
  Pill = add("T_SkinPage_Pill", PaintPill(), PillWidth, PillHeight, UiPixelsPerUnit, {pill, pill, pill, pill});
  Dot = add("T_SkinPage_Dot", PaintDot(), DotSize, DotSize, UiPixelsPerUnit, {});
  Stage = add("T_SkinPage_Stage", PaintStage(), StageWidth, StageHeight, UiPixelsPerUnit, {});
}

}  // namespace Art
