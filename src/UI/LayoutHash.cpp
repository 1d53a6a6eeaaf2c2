/*
 * Mixes the current screen state into the running hash, whose value depends on the order of these
 * calls.
 */
#include "UI/LayoutHash.h"

#include "UI/OrientationController.h"

namespace UI {

void LayoutHash::AddScreenLayout() {
  const OrientationController::ScreenPixels screen = OrientationController::ScreenSize();
  Add(screen.Width);
  Add(screen.Height);
  Add(OrientationController::SafeArea());
  Add(OrientationController::BannerSpaceNeeded());
}

}  // namespace UI
