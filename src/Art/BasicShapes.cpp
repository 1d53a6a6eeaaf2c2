#include "Art/BasicShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Art/Canvas.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Vector2;

// A disc of the given colour filling the texture, with `soft` (0..1 of the radius) of fading edge
// and an optional light from the top left.
std::shared_ptr<Engine::Sprite> Disc(const char* name, float r, float g, float b, float soft, float shade) {
  Canvas canvas(BasicShapes::Size, BasicShapes::Size, {r, g, b, 1.0f});
  const float half = BasicShapes::Size * 0.5f;
  canvas.Shade([=](Vector2 p) {
    const float dx = (p.x - half) / half;
    const float dy = (p.y - half) / half;
    const float d = std::sqrt(dx * dx + dy * dy);
    return 1.0f - shade * std::clamp(0.5f * (d + 0.6f * (dx + dy)), 0.0f, 1.0f);
  });
  canvas.MaskDisc(soft);
  return Engine::Sprite::FromTexture(canvas.ToTexture(name), BasicShapes::Size);
}

// The boost effects rely on this exact falloff, alpha truncated rather than rounded, so the glow is
// written byte by byte rather than drawn on a canvas.
std::shared_ptr<Engine::Sprite> SoftGlow() {
  constexpr int size = BasicShapes::Size;
  auto texture = std::make_shared<Engine::Texture>(BasicShapes::GlowName, size, size);
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      const float x = (static_cast<float>(i) + 0.5f) / size * 2.0f - 1.0f;
      const float y = (static_cast<float>(j) + 0.5f) / size * 2.0f - 1.0f;
      const float c = std::clamp(1.0f - std::sqrt(x * x + y * y), 0.0f, 1.0f);
      const float s = c * c * (3.0f - 2.0f * c);
      texture->SetPixel(j, i, 255, 255, 255, static_cast<std::uint8_t>(s * 255.0f));
    }
  }
  texture->MarkChanged();
  return Engine::Sprite::FromTexture(std::move(texture), size);
}

std::shared_ptr<Engine::Sprite> WhiteSquare() {
  constexpr int side = 4;
  auto texture = std::make_shared<Engine::Texture>(BasicShapes::WhiteName, side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, 255, 255, 255, 255);
  }
  texture->Filter = Engine::FilterMode::Point;
  texture->MarkChanged();
  return Engine::Sprite::FromTexture(std::move(texture), side);
}

}  // namespace

const BasicShapes& BasicShapes::Get() {
  static const BasicShapes shapes = [] {
    BasicShapes s;
    auto keep = [&s](std::shared_ptr<Engine::Sprite> sprite) {
      Engine::Resources::AddSprite(sprite);
      s.owned.push_back(sprite);
      return sprite.get();
    };
    s.Segment = keep(Disc(SegmentName, 1, 1, 1, SegmentSoftness, 0.35f));
    s.Shadow = keep(Disc(ShadowName, 1, 1, 1, 0.6f, 0.0f));
    s.Eye = keep(Disc(EyeName, 1, 1, 1, 0.1f, 0.1f));
    s.Pupil = keep(Disc(PupilName, 0.05f, 0.05f, 0.08f, 0.15f, 0.0f));
    s.Pellet = keep(Disc(PelletName, 1, 1, 1, 0.5f, 0.0f));
    s.Glow = keep(SoftGlow());
    s.White = keep(WhiteSquare());
    return s;
  }();
  return shapes;
}

}  // namespace Art
