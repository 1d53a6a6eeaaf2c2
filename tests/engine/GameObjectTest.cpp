/*
 * Checks that moving a child among its siblings changes only that child's place. Objects are
 * created in a scene and then attached to a parent, and Order joins the child names into one
 * string, so a whole ordering is compared at once.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {

using Engine::GameObject;

std::string Order(const GameObject& parent) {
  std::string names;
  for (const GameObject* child : parent.Children()) names += child->Name();
  return names;
}

struct SiblingCase {
  const char* Moved;
  // Position wanted after the move, counted with the child already taken out: A to 3 in ABCD gives
  // BCDA.
  int Index;
  const char* Expected;
};

class SiblingIndexTest : public testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingIndexTest, MovesOneChildAndKeepsTheOthersInOrder) {
  Engine::Scene scene;
  GameObject* parent = scene.CreateObject("Parent");
  for (const char* name : {"A", "B", "C", "D"}) scene.CreateObject(name)->SetParent(parent);
  GameObject* moved = parent->FindChild(GetParam().Moved);

  moved->SetSiblingIndex(GetParam().Index);

  EXPECT_EQ(Order(*parent), GetParam().Expected);
  // The reported index must agree with the real slot, also when the requested one was out of
  // range.
  EXPECT_EQ(parent->Children()[static_cast<std::size_t>(moved->SiblingIndex())], moved);
}

// Out-of-range indices are clamped: -5 leaves A at 0, and 99 puts B at 3, the last slot.
INSTANTIATE_TEST_SUITE_P(Moves, SiblingIndexTest,
                         testing::Values(SiblingCase{"D", 0, "DABC"}, SiblingCase{"A", 3, "BCDA"},
                                         SiblingCase{"B", 2, "ACBD"}, SiblingCase{"C", 1, "ACBD"},
                                         SiblingCase{"B", 1, "ABCD"}, SiblingCase{"A", -5, "ABCD"},
                                         SiblingCase{"B", 99, "ACDB"}));

TEST(SiblingIndex, FirstAndLastAndAnObjectWithoutAParent) {
  Engine::Scene scene;
  GameObject* parent = scene.CreateObject("Parent");
  for (const char* name : {"A", "B", "C"}) scene.CreateObject(name)->SetParent(parent);

  parent->FindChild("C")->SetAsFirstSibling();
  EXPECT_EQ(Order(*parent), "CAB");
  parent->FindChild("C")->SetAsLastSibling();
  EXPECT_EQ(Order(*parent), "ABC");

  // Without a parent there are no siblings to move among, so the index stays 0.
  parent->SetSiblingIndex(3);
  EXPECT_EQ(parent->SiblingIndex(), 0);
}

}  // namespace
