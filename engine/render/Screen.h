#pragma once

#include "engine/render/Sprite.h"

namespace Engine {

// The device screen as the backend reports it: size in pixels, safe area (pixels, origin at the
// bottom left) and density. A density of 0 means the device reported none; each reader picks the
// baseline that suits it.
class Screen {
 public:
  static int Width() { return width; }
  static int Height() { return height; }
  static float Dpi() { return dpi; }
  static Rect SafeArea() { return safeArea; }
  static float Aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }

  // Set by the backend; a safe area of zero size means the whole screen.
  static void Set(int widthPixels, int heightPixels, float dotsPerInch, Rect safe = {});

 private:
  static inline int width = 1280;
  static inline int height = 720;
  static inline float dpi = 0.0f;
  static inline Rect safeArea{0, 0, 1280, 720};
};

}  // namespace Engine
