#include "Art/IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "Art/Canvas.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Vector2;

constexpr float S = static_cast<float>(Icons::Size);
constexpr float Pi = std::numbers::pi_v<float>;

// Icons are designed on a 0..1 square (y down) and drawn at `Icons::Size` pixels.
Vector2 At(float x, float y) { return {x * S, y * S}; }
float Px(float units) { return units * S; }

using Distance::RoundedBox;

float Union(float a, float b) { return std::min(a, b); }
float Cut(float shape, float hole) { return std::max(shape, -hole); }

// The angle of `p` around `centre`, in radians from +x, clockwise on screen (y down), in [0, 2π).
float AngleAround(Vector2 p, Vector2 centre) {
  const float a = std::atan2(p.y - centre.y, p.x - centre.x);
  return a < 0.0f ? a + 2.0f * Pi : a;
}

// A ring of radius `radius` and half thickness `half`, open between the angles `gapFrom` and
// `gapTo` (radians, screen clockwise), with round ends.
float OpenRing(Vector2 p, Vector2 centre, float radius, float half, float gapFrom, float gapTo) {
  const float a = AngleAround(p, centre);
  const bool inGap = gapFrom < gapTo ? (a > gapFrom && a < gapTo) : (a > gapFrom || a < gapTo);
  if (!inGap) return std::abs(Vector2::Distance(p, centre) - radius) - half;
  const auto end = [&](float angle) { return centre + Vector2{std::cos(angle), std::sin(angle)} * radius; };
  return std::min(Vector2::Distance(p, end(gapFrom)), Vector2::Distance(p, end(gapTo))) - half;
}

float Chevron(Vector2 p, Vector2 tip, float reach, float half, float direction) {
  const Vector2 upper = tip + Vector2{-direction * reach, -reach};
  const Vector2 lower = tip + Vector2{-direction * reach, reach};
  return std::min(Distance::Segment(p, upper, tip, half), Distance::Segment(p, lower, tip, half));
}

// A five-pointed star of outer radius `radius`.
float Star(Vector2 p, Vector2 centre, float radius) {
  std::vector<Vector2> star = StarOutline(5, 0.45f);
  for (Vector2& corner : star) corner = centre + corner * radius;
  return Distance::Polygon(p, star);
}

float RotateShape(Vector2 p) {
  const Vector2 c = At(0.5f, 0.5f);
  const float r = Px(0.3f);
  // An arc open at the top right, ending in an arrowhead that points along the turn.
  const float gapFrom = 1.55f * Pi;
  const float gapTo = 1.95f * Pi;
  const float arc = OpenRing(p, c, r, Px(0.055f), gapFrom, gapTo);
  const Vector2 end = c + Vector2{std::cos(gapFrom), std::sin(gapFrom)} * r;
  const std::array<Vector2, 3> head{end + Vector2{Px(0.14f), 0.0f}, end + Vector2{-Px(0.06f), -Px(0.13f)},
                                    end + Vector2{-Px(0.06f), Px(0.13f)}};
  return Union(arc, Distance::Polygon(p, head));
}

float TrophyShape(Vector2 p) {
  // A cup: the upper half of an ellipse under a flat rim, handles, stem and base.
  const float bowl = std::max(Distance::Ellipse(p, At(0.5f, 0.24f), {Px(0.24f), Px(0.34f)}), At(0.0f, 0.24f).y - p.y);
  const float rim = RoundedBox(p, At(0.24f, 0.17f), At(0.76f, 0.27f), Px(0.03f));
  const float handles = Union(OpenRing(p, At(0.25f, 0.36f), Px(0.11f), Px(0.035f), 0.35f * Pi, 1.1f * Pi),
                              OpenRing(p, At(0.75f, 0.36f), Px(0.11f), Px(0.035f), 1.9f * Pi, 0.65f * Pi));
  const float stem = Distance::Box(p, At(0.45f, 0.55f), At(0.55f, 0.72f));
  const float base = RoundedBox(p, At(0.3f, 0.72f), At(0.7f, 0.84f), Px(0.03f));
  return Union(Union(Union(bowl, rim), handles), Union(stem, base));
}

float HighScoresShape(Vector2 p) {
  // A podium of three steps, the winner's in the middle, with a star over it.
  const float steps = Union(Union(RoundedBox(p, At(0.14f, 0.54f), At(0.38f, 0.86f), Px(0.025f)),
                                  RoundedBox(p, At(0.38f, 0.42f), At(0.62f, 0.86f), Px(0.025f))),
                            RoundedBox(p, At(0.62f, 0.62f), At(0.86f, 0.86f), Px(0.025f)));
  const float gaps = Union(Distance::Box(p, At(0.375f, 0.4f), At(0.385f, 0.9f)), Distance::Box(p, At(0.615f, 0.4f), At(0.625f, 0.9f)));
  return Union(Cut(steps, gaps), Star(p, At(0.5f, 0.24f), Px(0.14f)));
}

float SettingsShape(Vector2 p) {
  // A gear of eight teeth with a hole in its hub.
  const Vector2 c = At(0.5f, 0.5f);
  const Vector2 d = p - c;
  float teeth = 1e9f;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * Pi / 4.0f;
    const Vector2 local{d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
    teeth = std::min(teeth, RoundedBox(local, {Px(0.2f), -Px(0.065f)}, {Px(0.38f), Px(0.065f)}, Px(0.02f)));
  }
  const float wheel = Union(Distance::Circle(p, c, Px(0.27f)), teeth);
  return Cut(wheel, Distance::Circle(p, c, Px(0.11f)));
}

float SkinsShape(Vector2 p) {
  // A painter's palette: a round board with a thumb hole and three dabs of paint cut out.
  const float board = Distance::Ellipse(p, At(0.5f, 0.52f), {Px(0.38f), Px(0.32f)});
  float holes = Distance::Circle(p, At(0.62f, 0.68f), Px(0.07f));
  holes = Union(holes, Distance::Circle(p, At(0.32f, 0.42f), Px(0.065f)));
  holes = Union(holes, Distance::Circle(p, At(0.5f, 0.32f), Px(0.065f)));
  holes = Union(holes, Distance::Circle(p, At(0.7f, 0.42f), Px(0.065f)));
  return Cut(board, holes);
}

float ThemesShape(Vector2 p) {
  // Four floor tiles.
  float tiles = 1e9f;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const float x = 0.16f + 0.36f * static_cast<float>(column);
      const float y = 0.16f + 0.36f * static_cast<float>(row);
      tiles = Union(tiles, RoundedBox(p, At(x, y), At(x + 0.32f, y + 0.32f), Px(0.05f)));
    }
  }
  return tiles;
}

float ControlsShape(Vector2 p) {
  // A joystick: a ball on a stick in a low base.
  const float base = Distance::Ellipse(p, At(0.5f, 0.76f), {Px(0.34f), Px(0.11f)});
  const float stick = Distance::Segment(p, At(0.5f, 0.72f), At(0.5f, 0.38f), Px(0.05f));
  const float ball = Distance::Circle(p, At(0.5f, 0.3f), Px(0.15f));
  return Union(Union(base, stick), ball);
}

float CloseShape(Vector2 p) {
  return Union(Distance::Segment(p, At(0.25f, 0.25f), At(0.75f, 0.75f), Px(0.065f)),
               Distance::Segment(p, At(0.75f, 0.25f), At(0.25f, 0.75f), Px(0.065f)));
}

float BackShape(Vector2 p) {
  return Union(Distance::Segment(p, At(0.24f, 0.5f), At(0.78f, 0.5f), Px(0.06f)), Chevron(p, At(0.22f, 0.5f), Px(0.24f), Px(0.06f), -1.0f));
}

float ArrowLeftShape(Vector2 p) { return Chevron(p, At(0.32f, 0.5f), Px(0.26f), Px(0.075f), -1.0f); }
float ArrowRightShape(Vector2 p) { return Chevron(p, At(0.68f, 0.5f), Px(0.26f), Px(0.075f), 1.0f); }

float CheckShape(Vector2 p) {
  return Union(Distance::Segment(p, At(0.2f, 0.52f), At(0.42f, 0.74f), Px(0.075f)),
               Distance::Segment(p, At(0.42f, 0.74f), At(0.8f, 0.3f), Px(0.075f)));
}

float SwipeShape(Vector2 p) {
  // A fingertip and the stroke it drew, ending in an arrowhead.
  const float tip = Distance::Circle(p, At(0.24f, 0.74f), Px(0.09f));
  const float stroke = Distance::Segment(p, At(0.3f, 0.68f), At(0.64f, 0.34f), Px(0.045f));
  const std::array<Vector2, 3> head{At(0.8f, 0.18f), At(0.56f, 0.26f), At(0.72f, 0.42f)};
  return Union(Union(tip, stroke), Distance::Polygon(p, head));
}

float ClassicShape(Vector2 p) {
  // A snake's head turning after a finger's target ring, its body trailing behind.
  float body = Distance::Circle(p, At(0.38f, 0.6f), Px(0.13f));
  body = Union(body, Distance::Circle(p, At(0.24f, 0.74f), Px(0.1f)));
  body = Union(body, Distance::Circle(p, At(0.13f, 0.85f), Px(0.07f)));
  const float eye = Distance::Circle(p, At(0.42f, 0.56f), Px(0.035f));
  const float target = std::abs(Distance::Circle(p, At(0.72f, 0.28f), Px(0.13f))) - Px(0.035f);
  return Union(Cut(body, eye), Union(target, Distance::Circle(p, At(0.72f, 0.28f), Px(0.04f))));
}

// A phone's outline with its screen cut out, upright or on its side.
float PhoneShape(Vector2 p, Vector2 min, Vector2 max) {
  const Vector2 inset{Px(0.06f), Px(0.06f)};
  return Cut(RoundedBox(p, min, max, Px(0.07f)), RoundedBox(p, min + inset, max - inset, Px(0.02f)));
}

float PortraitShape(Vector2 p) { return PhoneShape(p, At(0.3f, 0.12f), At(0.7f, 0.88f)); }
float LandscapeShape(Vector2 p) { return PhoneShape(p, At(0.12f, 0.3f), At(0.88f, 0.7f)); }

float SwapSidesShape(Vector2 p) {
  // Two arrows passing each other: the upper one to the right, the lower one to the left.
  const float upper = Union(Distance::Segment(p, At(0.2f, 0.36f), At(0.74f, 0.36f), Px(0.05f)), Chevron(p, At(0.8f, 0.36f), Px(0.14f), Px(0.05f), 1.0f));
  const float lower = Union(Distance::Segment(p, At(0.26f, 0.64f), At(0.8f, 0.64f), Px(0.05f)), Chevron(p, At(0.2f, 0.64f), Px(0.14f), Px(0.05f), -1.0f));
  return Union(upper, lower);
}

float PrivacyShape(Vector2 p) {
  // A shield with a keyhole.
  const std::array<Vector2, 6> shield{At(0.5f, 0.12f), At(0.8f, 0.24f), At(0.76f, 0.56f), At(0.5f, 0.88f), At(0.24f, 0.56f), At(0.2f, 0.24f)};
  const float keyhole = Union(Distance::Circle(p, At(0.5f, 0.42f), Px(0.08f)), Distance::Segment(p, At(0.5f, 0.44f), At(0.5f, 0.64f), Px(0.035f)));
  return Cut(Distance::Polygon(p, shield), keyhole);
}

float RateShape(Vector2 p) { return Star(p, At(0.5f, 0.53f), Px(0.4f)); }

std::shared_ptr<Engine::Sprite> Draw(const char* name, float (*shape)(Vector2)) {
  Canvas canvas(Icons::Size, Icons::Size);
  canvas.FillShape(shape, Engine::Color::White());
  return Engine::Sprite::FromTexture(canvas.ToTexture(name), Icons::Size);
}

}  // namespace

std::vector<const Engine::Sprite*> Icons::All() const {
  return {Rotate, Achievements, HighScores, Settings, Skins, Themes, Controls, Close, Back, ArrowLeft, ArrowRight, Check,
          Swipe, Classic, Portrait, Landscape, SwapSides, Privacy, Rate};
}

const Icons& Icons::Get() {
  static const Icons icons = [] {
    Icons i;
    auto keep = [&i](const char* name, float (*shape)(Vector2)) {
      std::shared_ptr<Engine::Sprite> sprite = Draw(name, shape);
      Engine::Resources::AddSprite(sprite);
      i.owned.push_back(sprite);
      return sprite.get();
    };
    i.Rotate = keep("T_Icon_Rotate", RotateShape);
    i.Achievements = keep("T_Icon_Achievements", TrophyShape);
    i.HighScores = keep("T_Icon_HighScores", HighScoresShape);
    i.Settings = keep("T_Icon_Settings", SettingsShape);
    i.Skins = keep("T_Icon_Skins", SkinsShape);
    i.Themes = keep("T_Icon_Themes", ThemesShape);
    i.Controls = keep("T_Icon_Controls", ControlsShape);
    i.Close = keep("T_Icon_Close", CloseShape);
    i.Back = keep("T_Icon_Back", BackShape);
    i.ArrowLeft = keep("T_Icon_ArrowLeft", ArrowLeftShape);
    i.ArrowRight = keep("T_Icon_ArrowRight", ArrowRightShape);
    i.Check = keep("T_Icon_Check", CheckShape);
    i.Swipe = keep("T_Icon_Swipe", SwipeShape);
    i.Classic = keep("T_Icon_Classic", ClassicShape);
    i.Portrait = keep("T_Icon_Portrait", PortraitShape);
    i.Landscape = keep("T_Icon_Landscape", LandscapeShape);
    i.SwapSides = keep("T_Icon_SwapSides", SwapSidesShape);
    i.Privacy = keep("T_Icon_Privacy", PrivacyShape);
    i.Rate = keep("T_Icon_Rate", RateShape);
    return i;
  }();
  return icons;
}

}  // namespace Art
