/*
 * Builds the minimap's mesh and reads positions, radii and colours straight from its vertices. The
 * pieces come in a fixed order (disc, rim ring, bots, player), so a test finds a dot by adding up
 * the vertex counts of what lies before it, or by counting back from the end for the player. Most
 * tests force a rebuild through Mesh; the timing test uses Drawn, which leaves that decision to
 * the view.
 */
#include "UI/MinimapView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/VertexHelper.h"

namespace {

using Engine::Vector2;
using UI::MinimapView;

constexpr float Tolerance = 1e-3f;
// Vertices of the pieces, in drawing order: background disc, rim ring, a bot dot, a player dot.
constexpr std::size_t BackgroundVertices = 1 + 65;
// A circle of 64 segments has 65 rim points, the last repeating the first to close it; the ring
// holds an inner and an outer point for each. Bot dots have 10 segments and player discs 16, each
// with one more vertex for the centre.
constexpr std::size_t RingVertices = 2 * 65;
constexpr std::size_t BotVertices = 1 + 11;
constexpr std::size_t PlayerDiscVertices = 1 + 17;
// A 100-unit map: R = 50, mapping radius r = 50 - border 2 - player dot 4.5.
constexpr float Side = 100.0f;
constexpr float MapRadius = 43.5f;

class MinimapViewTest : public HudFixture {
 protected:
  MinimapViewTest() {
    Frames(1);
    view = MinimapView::Build(*panel, &director->Arena, Side);
  }

  // The mesh as it would be drawn now: rebuilt only if the view asked for it.
  const Engine::VertexHelper& Drawn() {
    // The one mesh is reused, so vertices held by reference from an earlier call are replaced
    // here.
    mesh.Clear();
    view->BuildMesh(mesh, view->GetRectTransform().GetRect());
    return mesh;
  }

  const Engine::VertexHelper& Mesh() {
    // Makes a change to a snake visible at once, without waiting for the view's own next rebuild.
    view->SetVerticesDirty();
    return Drawn();
  }

  static float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  MinimapView* view = nullptr;
  Engine::VertexHelper mesh;
};

TEST_F(MinimapViewTest, DrawsTheDiscAndRimWithoutSnakes) {
  const Engine::VertexHelper& built = Mesh();
  ASSERT_EQ(built.VertexCount(), BackgroundVertices + RingVertices);
  // 64 triangles for the disc and two for each of the ring's 64 segments: 192 triangles, 576
  // indices.
  EXPECT_EQ(built.Indices().size(), 3u * (64 + 2 * 64));
  const auto& v = built.Vertices();
  EXPECT_NEAR(v[1].Position.x, 50.0f, Tolerance);  // first rim vertex at angle 0
  EXPECT_NEAR(v[65].Position.x, v[1].Position.x, Tolerance);
  EXPECT_NEAR(v[BackgroundVertices].Position.x, 48.0f, Tolerance);  // ring: inner, then outer
  EXPECT_NEAR(v[BackgroundVertices + 1].Position.x, 50.0f, Tolerance);
  EXPECT_NEAR(v[0].Tint.a, 235.0f / 255.0f, 1e-6f);  // 0.92 in 8 bits
}

TEST_F(MinimapViewTest, MapsTheArenaSquareOntoTheMappingRadius) {
  // The arena's centre (50, 50) goes to the origin and 50 world units become 43.5 on the map, so x
  // = 75 gives 25 / 50 x 43.5 = 21.75. Each axis is clamped by itself, which puts a snake outside
  // in a corner of the square.
  struct Case {
    Vector2 World;
    Vector2 Map;
  } cases[] = {
      {{50, 50}, {0, 0}},
      {{100, 100}, {MapRadius, MapRadius}},
      {{75, 50}, {MapRadius / 2, 0}},
      {{0, 25}, {-MapRadius, -MapRadius / 2}},
      {{-30, 140}, {-MapRadius, MapRadius}},  // beyond the walls: clamped
  };
  for (const Case& c : cases) {
    Gameplay::SnakeActor* bot = AddBot({50, 50}, 0, 10);
    bot->HeadPosition = c.World;
    const auto& v = Mesh().Vertices();
    const Vector2 centre = v[BackgroundVertices + RingVertices].Position;
    EXPECT_NEAR(centre.x, c.Map.x, Tolerance) << c.World.x << ", " << c.World.y;
    EXPECT_NEAR(centre.y, c.Map.y, Tolerance) << c.World.x << ", " << c.World.y;
    // Removed so that the next case's bot is again the first dot after the ring.
    director->RemoveBot(bot);
  }
}

TEST_F(MinimapViewTest, BotDotsGrowWithScaleUpToALimitAndTakeTheTint) {
  // The radii fit two units per unit of scale, held between 2.0 and 3.6: 1.4 gives 2.8, while 0.5
  // would give 1.0 and 3.0 would give 6.0.
  struct Case {
    float Scale;
    float Radius;
  } cases[] = {{0.5f, 2.0f}, {1.4f, 2.8f}, {3.0f, 3.6f}};
  for (const Case& c : cases) {
    Gameplay::SnakeActor* bot = AddBot({50, 50}, 0, 10);
    bot->Scale = c.Scale;
    bot->BaseColor = {1.0f, 0.5f, 0.0f, 1.0f};
    const auto& v = Mesh().Vertices();
    const std::size_t at = BackgroundVertices + RingVertices;
    EXPECT_NEAR(Distance(v[at].Position, v[at + 1].Position), c.Radius, Tolerance) << "scale " << c.Scale;
    EXPECT_NEAR(v[at].Tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(v[at].Tint.a, 217.0f / 255.0f, 1e-6f);  // 0.85 in 8 bits
    director->RemoveBot(bot);
  }
}

TEST_F(MinimapViewTest, DrawsThePlayerLastWithAnOutline) {
  AddBot({20, 20}, 0, 10);
  director->SpawnPlayer("Player", 0, false);
  ASSERT_NE(director->Arena.Player, nullptr);
  director->Arena.Player->HeadPosition = {75, 50};
  director->Arena.Player->BaseColor = {0.0f, 0.0f, 1.0f, 0.3f};
  AddBot({80, 80}, 0, 10);  // joins after the player, still drawn beneath it

  const auto& v = Mesh().Vertices();
  ASSERT_EQ(v.size(), BackgroundVertices + RingVertices + 2 * BotVertices + 2 * PlayerDiscVertices);
  // The player's two discs end the mesh: first the white outline of radius 4.5, then the fill of
  // radius 3. Here that is 196 vertices for disc and ring, 24 for two bots and 36 for the player,
  // 256 in all.
  const std::size_t outline = v.size() - 2 * PlayerDiscVertices;
  const std::size_t fill = v.size() - PlayerDiscVertices;
  EXPECT_NEAR(v[outline].Position.x, MapRadius / 2, Tolerance);
  EXPECT_NEAR(Distance(v[outline].Position, v[outline + 1].Position), 4.5f, Tolerance);
  EXPECT_EQ(v[outline].Tint, (Engine::Color{1, 1, 1, 1}));
  EXPECT_NEAR(Distance(v[fill].Position, v[fill + 1].Position), 3.0f, Tolerance);
  // The colour is the snake's own, but its alpha of 0.3 is replaced by 1.
  EXPECT_EQ(v[fill].Tint, (Engine::Color{0, 0, 1, 1}));
}

TEST_F(MinimapViewTest, RebuildsTenTimesASecondOfUnscaledTime) {
  Gameplay::SnakeActor* bot = AddBot({50, 50}, 0, 10);
  Engine::Time::SetTimeScale(0.0f);
  const std::size_t at = BackgroundVertices + RingVertices;
  // The bot is somewhere new every frame; the map only follows when it rebuilds.
  int rebuilds = 0;
  float shownX = Drawn().Vertices()[at].Position.x;
  for (int frame = 1; frame <= 120; ++frame) {
    // A step of 0.25 moves the dot by 0.2175 on the map, far above the tolerance, and the last
    // position, x = 80, is still short of the clamp. So no rebuild goes unnoticed.
    bot->HeadPosition = {50.0f + 0.25f * static_cast<float>(frame), 50.0f};
    Frames(1);
    const float x = Drawn().Vertices()[at].Position.x;
    if (std::abs(x - shownX) > Tolerance) ++rebuilds;
    shownX = x;
  }
  // 120 frames are two seconds.
  EXPECT_EQ(rebuilds, 20);
}

}  // namespace
