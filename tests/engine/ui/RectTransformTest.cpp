/*
 * Checks how rectangles are placed from anchors, pivot, position and size, and how a canvas scaler
 * turns the screen size into a scale factor. Two tables of cases hold the inputs beside the
 * expected results, while separate tests cover nesting, the setters and reparenting. Results are
 * read straight after fields are changed, with no layout or update call in between, so they have
 * to reflect the current values. Canvas coordinates have their origin at the centre with y up.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Engine {
namespace {

constexpr float Tolerance = 1e-3f;

// Failures are reported at these lines rather than at the caller's, which is why the table tests
// add a trace with the name of the case.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, Tolerance);
  EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  RectTransform* AddRect(const char* name, GameObject* parent) {
    return scene.CreateObject(name, parent)->AddComponent<RectTransform>();
  }

  Scene scene;
  GameObject* canvas = nullptr;
};

// The vectors up to SizeDelta are inputs, the rest is expected. For the top bar, the anchors span
// 800, so the width is 800 - 100 = 700, and the height is 0 + 60. Its pivot lies 10 below the top
// edge at 300, so at y = 290. The pivot is at the middle of the upper side, which makes the local
// rectangle start at (-350, -60).
struct LayoutCase {
  const char* Name;
  Vector2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
  Rect ExpectedRect;         // local, relative to the pivot
  Vector2 ExpectedPosition;  // pivot on the canvas
  Vector2 ExpectedLowerLeft, ExpectedUpperRight;
};

// On an 800 x 600 canvas centred on the origin: the parent rectangle is (-400, -300) .. (400, 300).
const LayoutCase LayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
     {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50},
     {0, 0, 100, 50}, {-395, -295}, {-395, -295}, {-295, -245}},
    {"upper-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50},
     {-50, -50, 50, 50}, {390, 290}, {340, 240}, {390, 290}},
    {"stretched both ways with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
     {-390, -280, 780, 560}, {0, 0}, {-390, -280}, {390, 280}},
    {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 60},
     {-350, -60, 700, 60}, {0, 290}, {-350, 230}, {350, 290}},
    {"partial stretch, pivot on the left", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {10, 0}, {0, 20},
     {0, -10, 400, 20}, {-190, 0}, {-190, -10}, {210, 10}},
};

TEST_F(RectTransformTest, PlacesRectanglesByAnchorsPivotPositionAndSize) {
  for (const LayoutCase& c : LayoutCases) {
    SCOPED_TRACE(c.Name);
    // Rectangles of earlier cases stay on the canvas as siblings. Each is placed against its
    // parent alone, so they do not disturb one another.
    RectTransform* rt = AddRect(c.Name, canvas);
    rt->SetAnchors(c.AnchorMin, c.AnchorMax);
    rt->Pivot = c.Pivot;
    rt->AnchoredPosition = c.AnchoredPosition;
    rt->SizeDelta = c.SizeDelta;
    const Rect r = rt->GetRect();
    EXPECT_NEAR(r.x, c.ExpectedRect.x, Tolerance);
    EXPECT_NEAR(r.y, c.ExpectedRect.y, Tolerance);
    EXPECT_NEAR(r.width, c.ExpectedRect.width, Tolerance);
    EXPECT_NEAR(r.height, c.ExpectedRect.height, Tolerance);
    ExpectNear(rt->Position(), c.ExpectedPosition);
    // Corners run from the lower left by way of the upper left to the upper right and lower right,
    // so 0 and 2 are opposite.
    const auto corners = rt->WorldCorners();
    ExpectNear(corners[0], c.ExpectedLowerLeft);
    ExpectNear(corners[2], c.ExpectedUpperRight);
  }
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheParentsRectangleAndScale) {
  RectTransform* parent = AddRect("Panel", canvas);
  // With the default centre anchors and this pivot, the panel's lower-left corner is at the canvas
  // origin. Doubled by the scale, it reaches (400, 200).
  parent->Pivot = {0, 0};
  parent->SizeDelta = {200, 100};
  parent->GetTransform().SetLocalScale({2, 2, 1});
  RectTransform* child = AddRect("Badge", &parent->GetGameObject());
  child->SetAnchors({1, 1}, {1, 1});
  child->AnchoredPosition = {-10, -10};
  child->SizeDelta = {20, 20};

  // Local positions are in the parent's unscaled units: its corner (200, 100) less 10 each way. On
  // the canvas this doubles to (380, 180), and the half size of 10 becomes 20, giving 360 to 400
  // by 160 to 200.
  ExpectNear(child->LocalPosition(), {190, 90});
  const auto corners = child->WorldCorners();
  ExpectNear(corners[0], {360, 160});
  ExpectNear(corners[1], {360, 200});
  ExpectNear(corners[2], {400, 200});
  ExpectNear(corners[3], {400, 160});
  EXPECT_TRUE(child->Contains({399, 199}));
  EXPECT_FALSE(child->Contains({355, 170}));
  // The pivot is at the badge's centre, so that point maps to zero.
  ExpectNear(child->InverseTransformPoint({380, 180}), {0, 0});

  // The parent growing moves a child anchored to its corner.
  parent->SizeDelta = {300, 100};
  // The panel's right edge is now at 300 x 2 = 600. No field of the child was touched.
  ExpectNear(child->WorldCorners()[2], {600, 200});
}

TEST_F(RectTransformTest, SettersMoveAndSizeWithoutChangingTheAnchors) {
  RectTransform* rt = AddRect("Bar", canvas);
  rt->SetAnchors({0, 0.5f}, {1, 0.5f});
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  // The anchors already span 800, so a width of 300 needs 300 - 800 = -500.
  EXPECT_NEAR(rt->SizeDelta.x, -500, Tolerance);
  EXPECT_NEAR(rt->Size().x, 300, Tolerance);

  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 30);
  const auto corners = rt->WorldCorners();
  EXPECT_NEAR(corners[1].y, 290, Tolerance);  // 10 below the canvas top
  EXPECT_NEAR(corners[0].y, 260, Tolerance);

  rt->SetPosition({50, -20});
  ExpectNear(rt->Position(), {50, -20});
  ExpectNear(rt->AnchoredPosition, {50, -320});  // measured from the top edge the anchors now sit on
}

TEST_F(RectTransformTest, ReparentingTakesTheNewParentsRectangle) {
  RectTransform* left = AddRect("Left", canvas);
  left->SetAnchors({0, 0}, {0, 0});
  left->Pivot = {0, 0};
  RectTransform* item = AddRect("Item", canvas);
  item->SizeDelta = {10, 10};
  ExpectNear(item->Position(), {0, 0});
  item->GetGameObject().SetParent(&left->GetGameObject());
  // Item keeps its anchored position of zero, so its place on the canvas changes. Left spans
  // (-400, -300) to (-300, -200), and its centre becomes Item's new origin.
  ExpectNear(item->Position(), {-350, -250});  // the centre of Left's 100 x 100 default size
}

// Match weighs the width ratio at 0 against the height ratio at 1, and matters just in the modes
// that scale with the screen. The expected canvas is the screen size divided by the factor, as in
// 1080 / 1.8 = 600.
struct ScalerCase {
  const char* Name;
  CanvasScaleMode Mode;
  Vector2 Reference;
  float Match;
  int Width, Height;
  float ExpectedFactor;
  Vector2 ExpectedCanvas;
};

const ScalerCase ScalerCases[] = {
    {"double the reference", CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 0.0f, 1600, 1200, 2.0f, {800, 600}},
    {"portrait phone matched on width", CanvasScaleMode::ScaleWithScreenSize, {600, 800}, 0.0f, 1080, 2340, 1.8f, {600, 1300}},
    {"wide phone matched on height", CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 1.0f, 2400, 1080, 1.8f, {1333.333f, 600}},
    {"halfway match blends logarithmically", CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 0.5f, 1600, 600, 1.41421f, {1131.371f, 424.264f}},
    {"constant pixel size", CanvasScaleMode::ConstantPixelSize, {800, 600}, 0.0f, 1200, 900, 1.5f, {800, 600}},
};

TEST_F(RectTransformTest, ScalerFactorAndCanvasSize) {
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  auto* root = canvas->GetComponent<Canvas>();
  // One scaler serves all cases, so each pass sets every field again. For the halfway case the
  // ratios are 2 and 1, and their weighted powers give 2^0.5 x 1^0.5 = 1.41421, not the mean of
  // 1.5.
  for (const ScalerCase& c : ScalerCases) {
    SCOPED_TRACE(c.Name);
    scaler->UiScaleMode = c.Mode;
    scaler->ReferenceResolution = c.Reference;
    scaler->MatchWidthOrHeight = c.Match;
    scaler->ConstantScaleFactor = 1.5f;
    Screen::Set(c.Width, c.Height, 96.0f);
    EXPECT_NEAR(root->ScaleFactor(), c.ExpectedFactor, Tolerance);
    ExpectNear(root->Size(), c.ExpectedCanvas);
    // The screen's corners are the canvas's.
    ExpectNear(root->ScreenToCanvas({0, 0}), c.ExpectedCanvas * -0.5f);
    ExpectNear(root->CanvasToScreen(c.ExpectedCanvas * 0.5f), {static_cast<float>(c.Width), static_cast<float>(c.Height)});
  }
}

}  // namespace
}  // namespace Engine
