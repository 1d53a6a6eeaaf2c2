#include "Art/BasicShapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

constexpr int Size = 64;

// A disc of the given colour filling the texture, with `soft` (0..1 of the radius) of fading edge
// and an optional light from the top left.
std::shared_ptr<Engine::Sprite> Disc(const char* name, float r, float g, float b, float soft, float shade) {
  auto texture = std::make_shared<Engine::Texture>(name, Size, Size);
  const float centre = (Size - 1) / 2.0f;
  const float radius = Size / 2.0f;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const float dx = (x - centre) / radius;
      const float dy = (y - centre) / radius;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = soft > 0 ? std::clamp((1.0f - d) / soft, 0.0f, 1.0f) : (d <= 1.0f ? 1.0f : 0.0f);
      const float light = 1.0f - shade * std::clamp(0.5f * (d + 0.6f * (dx + dy)), 0.0f, 1.0f);
      auto channel = [light](float c) { return static_cast<std::uint8_t>(std::clamp(c * light, 0.0f, 1.0f) * 255.0f + 0.5f); };
      texture->SetPixel(x, y, channel(r), channel(g), channel(b), static_cast<std::uint8_t>(edge * 255.0f + 0.5f));
    }
  }
  texture->MarkChanged();
  auto sprite = Engine::Sprite::FromTexture(texture, Size);
  Engine::Resources::AddSprite(sprite);
  return sprite;
}

}  // namespace

const BasicShapes& BasicShapes::Get() {
  static const BasicShapes shapes = [] {
    BasicShapes s;
    s.Segment = Disc(SegmentName, 1, 1, 1, 0.08f, 0.35f).get();
    s.Shadow = Disc(ShadowName, 1, 1, 1, 0.6f, 0.0f).get();
    s.Eye = Disc(EyeName, 1, 1, 1, 0.1f, 0.1f).get();
    s.Pupil = Disc(PupilName, 0.05f, 0.05f, 0.08f, 0.15f, 0.0f).get();
    s.Pellet = Disc(PelletName, 1, 1, 1, 0.5f, 0.0f).get();
    return s;
  }();
  return shapes;
}

}  // namespace Art
