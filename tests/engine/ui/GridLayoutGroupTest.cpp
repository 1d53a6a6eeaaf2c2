#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

constexpr float Tolerance = 1e-3f;

// A 300 x 200 grid centred on an 800 x 600 canvas: its upper-left corner is at (-150, 100).
class GridLayoutGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = scene.CreateObject("Grid", canvas);
    o->AddComponent<RectTransform>()->SizeDelta = {300, 200};
    grid = o->AddComponent<GridLayoutGroup>();
    grid->CellSize = {50, 40};
    grid->Spacing = {10, 5};
    for (int i = 0; i < 5; ++i) cells.push_back(scene.CreateObject("Cell", o)->AddComponent<RectTransform>());
  }

  // A cell's upper-left corner on the canvas.
  Vector2 Corner(int i) const { return cells[static_cast<std::size_t>(i)]->WorldCorners()[1]; }
  void ExpectCorner(int i, Vector2 expected) const {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Corner(i).x, expected.x, Tolerance);
    EXPECT_NEAR(Corner(i).y, expected.y, Tolerance);
  }

  Scene scene;
  GridLayoutGroup* grid = nullptr;
  std::vector<RectTransform*> cells;
};

TEST_F(GridLayoutGroupTest, FixedColumnsFromTheUpperLeftWithPadding) {
  grid->Constraint = GridConstraint::FixedColumnCount;
  grid->ConstraintCount = 3;
  grid->Padding = {5, 0, 5, 0};
  grid->ApplyLayout();
  ExpectCorner(0, {-145, 95});
  ExpectCorner(2, {-25, 95});
  ExpectCorner(4, {-85, 50});
  EXPECT_NEAR(cells[4]->Size().x, 50, Tolerance);
  EXPECT_NEAR(cells[4]->Size().y, 40, Tolerance);
}

TEST_F(GridLayoutGroupTest, StartCornerAndChildAlignment) {
  grid->Constraint = GridConstraint::FixedColumnCount;
  grid->ConstraintCount = 3;
  grid->StartCorner = GridCorner::LowerRight;
  grid->ChildAlignment = TextAnchor::MiddleCenter;
  grid->ApplyLayout();
  // The 170 x 85 block is centred: it starts 65 in and 57.5 down; cell 0 takes the lower right.
  ExpectCorner(0, {-150 + 65 + 120, 100 - 57.5f - 45});
  ExpectCorner(3, {-150 + 65 + 120, 100 - 57.5f});
}

TEST_F(GridLayoutGroupTest, FlexibleColumnsDownFirstAndInactiveChildrenSkipped) {
  grid->StartAxis = GridAxis::Vertical;
  cells[1]->GetGameObject().SetActive(false);
  grid->ApplyLayout();
  // Four 40-high rows fit in 200 (4 x 40 + 3 x 5 = 175): the fifth child starts a second column.
  ExpectCorner(0, {-150, 100});
  ExpectCorner(2, {-150, 55});
  ExpectCorner(4, {-150, 100 - 3 * 45});
  grid->GetGameObject().GetComponent<RectTransform>()->SizeDelta = {300, 100};
  grid->ApplyLayout();
  ExpectCorner(4, {-90, 50 - 45});  // two rows now: the fourth laid-out child is column 1, row 1
}

}  // namespace
}  // namespace Engine
