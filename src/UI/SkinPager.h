#pragma once

namespace UI {

// The skin grid's horizontal scrolling, in pages (0 = the first page exactly in place, 1.5 =
// halfway between the second and the third): arrows step a page and wrap around at the ends, a
// drag follows the finger, a release settles on a page at most one away, and without a finger the
// grid eases onto the page it is heading for.
struct SkinPager {
  float scroll = 0.0f;
  float scrollVelocity = 0.0f;  // pages per second
  float pageTarget = -1.0f;     // the page being eased to; -1 = none
  bool dragging = false;

  // Back to the first page, standing still.
  void Reset();
  // A finger lands: any motion stops.
  void Press();
  // An arrow: one page in `direction`, from the last page on to the first and back.
  void Step(int direction, int pageCount);
  // The finger moved the grid by `pages` over `dt` seconds.
  void Drag(float pages, float dt, int pageCount);
  // The finger lifted after a drag: the nearest page in the fling's direction, at most one away.
  void Release(int pageCount);
  // One frame of easing without a finger.
  void Advance(float dt, int pageCount);
  // The page shown now, whole and in range.
  int CurrentPage(int pageCount) const;

 private:
  void ClampScroll(int pageCount);
};

}  // namespace UI
