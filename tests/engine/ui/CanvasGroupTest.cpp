/*
 * Builds a small object tree and checks the state CanvasGroup::Resolve combines from the groups on
 * an object and its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace Engine {
namespace {

TEST(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
  Scene scene;
  GameObject* page = scene.CreateObject("Page");
  auto* outer = page->AddComponent<CanvasGroup>();
  outer->Alpha = 0.5f;
  GameObject* popup = scene.CreateObject("Popup", page);
  auto* inner = popup->AddComponent<CanvasGroup>();
  inner->Alpha = 0.5f;
  inner->Interactable = false;
  GameObject* label = scene.CreateObject("Label", popup);
  GameObject* badge = scene.CreateObject("Badge", popup);
  auto* own = badge->AddComponent<CanvasGroup>();
  // Cuts the badge off from both groups above it, so its alpha stays 1 and its own flag is what
  // counts.
  own->IgnoreParentGroups = true;
  own->BlocksRaycasts = false;

  // The label has no group itself: 0.5 from the popup times 0.5 from the page gives 0.25, and one
  // false flag is enough.
  GroupState s = CanvasGroup::Resolve(*label);
  EXPECT_FLOAT_EQ(s.Alpha, 0.25f);
  EXPECT_FALSE(s.Interactable);
  EXPECT_TRUE(s.BlocksRaycasts);

  s = CanvasGroup::Resolve(*badge);
  EXPECT_FLOAT_EQ(s.Alpha, 1.0f);
  EXPECT_TRUE(s.Interactable);
  EXPECT_FALSE(s.BlocksRaycasts);

  // A disabled group counts for nothing.
  inner->SetEnabled(false);
  s = CanvasGroup::Resolve(*label);
  EXPECT_FLOAT_EQ(s.Alpha, 0.5f);
  EXPECT_TRUE(s.Interactable);
}

}  // namespace
}  // namespace Engine
