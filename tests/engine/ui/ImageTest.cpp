/*
 * Builds image meshes for given rectangles and checks their vertices, areas and texture
 * coordinates. The fixture's helper passes the rectangle straight to the image, so the layout
 * plays no part, and each call starts from an empty mesh. The image itself keeps its settings
 * between builds, so later steps of a test rely on what earlier steps set. Area and vertex lookups
 * keep most checks independent of the order in which the image emits its triangles.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

constexpr float Tolerance = 1e-3f;

// Adds half the absolute cross product of two edges for each index triple. Winding does not
// matter, but overlapping triangles count twice, so an exact total also shows that pieces do not
// overlap when they cover the rectangle.
float Area(const VertexHelper& mesh) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  float total = 0.0f;
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const Vector2 a = v[i[t]].Position, b = v[i[t + 1]].Position, c = v[i[t + 2]].Position;
    total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return total;
}

bool HasVertex(const VertexHelper& mesh, Vector2 p) {
  return std::any_of(mesh.Vertices().begin(), mesh.Vertices().end(), [&](const UiVertex& v) {
    return std::fabs(v.Position.x - p.x) < Tolerance && std::fabs(v.Position.y - p.y) < Tolerance;
  });
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    image = scene.CreateObject("Image", canvas)->AddComponent<Image>();
    texture = std::make_shared<Texture>("atlas", 64, 32);
  }

  VertexHelper Build(const Rect& rect) {
    VertexHelper mesh;
    image->BuildMesh(mesh, rect);
    return mesh;
  }

  Scene scene;
  Image* image = nullptr;
  std::shared_ptr<Texture> texture;
};

TEST_F(ImageTest, BarFillsGrowFromTheirOrigin) {
  image->Type = ImageType::Filled;
  // A quarter of a side of 100 is a bar 25 thick. Origin 0 starts at the left or lower edge and
  // origin 1 at the right or upper edge, so the right bar begins at 50 - 25 = 25.
  image->FillAmount = 0.25f;
  struct Case {
    FillMethod Method;
    int Origin;
    Rect Expected;
  } cases[] = {
      {FillMethod::Horizontal, 0, {-50, -50, 25, 100}},
      {FillMethod::Horizontal, 1, {25, -50, 25, 100}},
      {FillMethod::Vertical, 0, {-50, -50, 100, 25}},
      {FillMethod::Vertical, 1, {-50, 25, 100, 25}},
  };
  for (const Case& c : cases) {
    image->Method = c.Method;
    image->FillOrigin = c.Origin;
    const VertexHelper mesh = Build({-50, -50, 100, 100});
    // With four vertices in all, finding two opposite corners is enough to pin down the bar.
    ASSERT_EQ(mesh.VertexCount(), 4u);
    EXPECT_TRUE(HasVertex(mesh, {c.Expected.x, c.Expected.y}));
    EXPECT_TRUE(HasVertex(mesh, {c.Expected.x + c.Expected.width, c.Expected.y + c.Expected.height}));
  }
  // The texture is cut with the quad: a right-origin quarter shows the right quarter of the image.
  image->Method = FillMethod::Horizontal;
  image->FillOrigin = 1;
  const VertexHelper mesh = Build({-50, -50, 100, 100});
  // Vertex 0 is on the left side of the bar and vertex 2 on the right, so u runs from 0.75 to 1.
  EXPECT_NEAR(mesh.Vertices()[0].Uv.x, 0.75f, Tolerance);
  EXPECT_NEAR(mesh.Vertices()[2].Uv.x, 1.0f, Tolerance);
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInTheChosenDirection) {
  image->Type = ImageType::Filled;
  image->Method = FillMethod::Radial360;

  image->FillOrigin = static_cast<int>(FillOrigin360::Top);
  image->FillClockwise = true;
  image->FillAmount = 0.25f;
  VertexHelper mesh = Build({-50, -50, 100, 100});
  // A quarter of 100 x 100 is 2500. Clockwise from the top this is the upper-right quadrant, whose
  // three outer corners are checked next.
  EXPECT_NEAR(Area(mesh), 2500.0f, 0.1f);
  EXPECT_TRUE(HasVertex(mesh, {0, 50}));
  EXPECT_TRUE(HasVertex(mesh, {50, 50}));
  EXPECT_TRUE(HasVertex(mesh, {50, 0}));

  // Angles follow the rectangle's proportions: an eighth from the top reaches the corner.
  image->FillAmount = 0.125f;
  mesh = Build({-100, -50, 200, 100});
  // The piece is the triangle from the centre to (0, 50) and (100, 50): 100 x 50 / 2 = 2500, which
  // is an eighth of 200 x 100. With true angles, 45 degrees would have met the top edge at x = 50
  // instead.
  EXPECT_NEAR(Area(mesh), 2500.0f, 0.1f);
  EXPECT_TRUE(HasVertex(mesh, {100, 50}));

  // Half a turn counter-clockwise from the bottom covers the right half.
  image->FillOrigin = static_cast<int>(FillOrigin360::Bottom);
  image->FillClockwise = false;
  image->FillAmount = 0.5f;
  mesh = Build({-50, -50, 100, 100});
  EXPECT_NEAR(Area(mesh), 5000.0f, 0.1f);
  for (const UiVertex& v : mesh.Vertices()) EXPECT_GE(v.Position.x, -Tolerance);

  image->FillAmount = 1.0f;
  EXPECT_NEAR(Area(Build({-50, -50, 100, 100})), 10000.0f, 0.1f);
  image->FillAmount = 0.0f;
  // An empty fill emits no vertices at all, rather than triangles without area.
  EXPECT_EQ(Build({-50, -50, 100, 100}).VertexCount(), 0u);
}

TEST_F(ImageTest, SlicedKeepsTheBordersAndShrinksThemWhenTooSmall) {
  Sprite sprite("frame", texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
  // The image is given the address of a local sprite, so builds that use it have to happen within
  // this test.
  image->SpriteSource = &sprite;
  image->Type = ImageType::Sliced;
  image->FillCenter = false;
  VertexHelper mesh = Build({-50, -30, 100, 60});
  // Nine slices without the centre leave eight quads of six indices each.
  EXPECT_EQ(mesh.Indices().size(), 8u * 6u);
  std::set<float> xs;
  // Rounds to hundredths so that float noise cannot turn one column into two set entries. The
  // columns left are the outer edges and the borders 8 units inside them.
  for (const UiVertex& v : mesh.Vertices()) xs.insert(std::round(v.Position.x * 100.0f) / 100.0f);
  EXPECT_EQ(xs, (std::set<float>{-50, -42, 42, 50}));
  // The border's texels: 8 of the sprite's 32 columns, in a 64-wide texture.
  EXPECT_TRUE(std::any_of(mesh.Vertices().begin(), mesh.Vertices().end(),
                          [](const UiVertex& v) { return std::fabs(v.Uv.x - 0.125f) < Tolerance; }));

  // A 10-wide rectangle cannot hold two 8-unit borders: both shrink to 5.
  image->FillCenter = true;
  mesh = Build({0, 0, 10, 60});
  // Only the width is too small: x shrinks to 10 / 2 = 5, while the height of 60 holds both 8-unit
  // borders unchanged. The area of 600 then shows full cover without overlap.
  EXPECT_TRUE(HasVertex(mesh, {5, 8}));
  EXPECT_NEAR(Area(mesh), 600.0f, 0.1f);

  // A pixels-per-unit multiplier of 2 halves the borders.
  image->PixelsPerUnitMultiplier = 2.0f;
  EXPECT_TRUE(HasVertex(Build({0, 0, 100, 60}), {4, 4}));
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteAroundThePivot) {
  Sprite wide("wide", texture, {0, 0, 20, 10}, {0.5f, 0.5f}, 100.0f);
  image->SpriteSource = &wide;
  image->PreserveAspect = true;
  VertexHelper mesh = Build({-50, -50, 100, 100});
  // The sprite is twice as wide as high, so a width of 100 gives a height of 50, centred as -25 to
  // 25.
  EXPECT_TRUE(HasVertex(mesh, {-50, -25}));
  EXPECT_TRUE(HasVertex(mesh, {50, 25}));
  // With the pivot at the bottom the picture sits on the bottom edge.
  mesh = Build({-50, 0, 100, 100});
  // Rectangles are relative to the pivot, so starting at y = 0 means the pivot is on the lower
  // edge. Centring would have given 25 to 75 instead of 0 to 50.
  EXPECT_TRUE(HasVertex(mesh, {-50, 0}));
  EXPECT_TRUE(HasVertex(mesh, {50, 50}));
}

}  // namespace
}  // namespace Engine
