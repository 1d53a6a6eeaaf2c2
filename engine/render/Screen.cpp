/*
 * Stores the reported screen values after replacing unusable ones with fallbacks.
 */
#include "engine/render/Screen.h"

#include <cmath>

namespace Engine {

void Screen::Set(int widthPixels, int heightPixels, float dotsPerInch, Rect safe) {
  // At least 1 pixel each way, so dividing by either dimension stays defined.
  width = widthPixels > 0 ? widthPixels : 1;
  height = heightPixels > 0 ? heightPixels : 1;
  dpi = dotsPerInch > 0 && std::isfinite(dotsPerInch) ? dotsPerInch : 0.0f;
  safeArea = (safe.width > 0 && safe.height > 0) ? safe : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace Engine
