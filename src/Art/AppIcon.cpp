/*
 * Paints the icon back to front on one canvas: the background discs, the body as overlapping
 * circles from tail to head, then the eyes. The loop leaves the last circle's position and angle
 * behind, and the eyes are placed from these.
 */
#include "Art/AppIcon.h"

#include <cmath>
#include <numbers>

#include "Art/Canvas.h"
#include "engine/render/Texture.h"

namespace Art {

std::shared_ptr<Engine::Texture> AppIcon::Draw() {
  const float size = static_cast<float>(Size);
  const Engine::Vector2 centre{size * 0.5f, size * 0.5f};
  Canvas canvas(Size, Size);
  // The second disc is smaller by 0.04 of the size, which leaves a darker rim about 10 pixels
  // wide.
  canvas.FillCircle(centre, size * 0.48f, HexColor(0x1B2A3A));
  canvas.FillCircle(centre, size * 0.44f, HexColor(0x22384D));

  // The body: discs along three quarters of a spiral, tail first so that the head lies on top.
  constexpr int Discs = 46;
  const Engine::Color light = HexColor(0x7CE05A);
  const Engine::Color dark = HexColor(0x3E9E3A);
  Engine::Vector2 head;
  float headAngle = 0.0f;
  for (int i = 0; i < Discs; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(Discs - 1);
    // Runs from 0.35 pi (63 degrees) to 1.9 pi (342 degrees). Meanwhile the distance from the
    // centre grows from 0.14 to 0.31 of the size and the disc radius from 0.045 to 0.09, so the
    // head reaches 0.40 and stays inside the 0.44 disc.
    const float angle = std::numbers::pi_v<float> * (0.35f + 1.55f * t);
    const float radius = size * (0.14f + 0.17f * t);
    const Engine::Vector2 p{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
    const float thickness = size * (0.045f + 0.045f * t);
    // Stripes are three discs light, then three dark.
    canvas.FillCircle(p, thickness, i % 6 < 3 ? light : dark);
    head = p;
    headAngle = angle;
  }

  // Two eyes across the head, looking along the spiral.
  const Engine::Vector2 ahead{-std::sin(headAngle), std::cos(headAngle)};
  const Engine::Vector2 side{ahead.y, -ahead.x};
  for (const float s : {-1.0f, 1.0f}) {
    const Engine::Vector2 eye{head.x + side.x * s * size * 0.042f + ahead.x * size * 0.02f,
                              head.y + side.y * s * size * 0.042f + ahead.y * size * 0.02f};
    canvas.FillCircle(eye, size * 0.032f, Engine::Color::White());
    canvas.FillCircle({eye.x + ahead.x * size * 0.012f, eye.y + ahead.y * size * 0.012f}, size * 0.017f,
                      HexColor(0x101010));
  }
  return canvas.ToTexture("AppIcon");
}

}  // namespace Art
