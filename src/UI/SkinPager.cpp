/*
 * Moves the grid's scroll position, either by easing towards pageTarget or by coasting on
 * scrollVelocity. Press, Drag and Release follow one finger, and Advance does nothing between
 * Press and Release so that the drag alone moves the grid. Release turns the leftover speed into a
 * target page, which later Advance calls reach and then clear.
 */
#include "UI/SkinPager.h"

#include <algorithm>
#include <cmath>

namespace UI {
namespace {

constexpr float Overscroll = 0.3f;
constexpr float SnapDistance = 0.01f;

float LastPage(int pageCount) { return static_cast<float>(std::max(pageCount, 1) - 1); }

// Share of the remaining way to cover in dt seconds; the exponential makes the easing independent
// of the frame rate. Rate 10 over 0.016 s covers about 15 percent.
float Approach(float rate, float dt) { return std::clamp(1.0f - std::exp(-rate * dt), 0.0f, 1.0f); }

}  // namespace

void SkinPager::Reset() {
  scroll = 0.0f;
  scrollVelocity = 0.0f;
  pageTarget = -1.0f;
}

void SkinPager::Press() {
  dragging = true;
  scrollVelocity = 0.0f;
  pageTarget = -1.0f;
}

void SkinPager::Step(int direction, int pageCount) {
  const float last = LastPage(pageCount);
  // Counts from a page still being eased to, so quick taps add up.
  const float base = pageTarget >= 0.0f ? pageTarget : std::nearbyint(scroll);
  scrollVelocity = 0.0f;
  if (direction > 0 && base >= last - SnapDistance) {
    scroll = 0.0f;
    pageTarget = -1.0f;
  } else if (direction < 0 && base <= SnapDistance) {
    scroll = last;
    pageTarget = -1.0f;
  } else {
    pageTarget = std::clamp(base + static_cast<float>(direction), 0.0f, last);
  }
}

void SkinPager::Drag(float pages, float dt, int pageCount) {
  scroll = std::clamp(scroll + pages, -Overscroll, LastPage(pageCount) + Overscroll);
  scrollVelocity = pages / std::max(dt, 0.001f);
}

void SkinPager::Release(int pageCount) {
  dragging = false;
  const float nearest = std::nearbyint(scroll);
  // A quarter second of fling, worth at most 0.6 pages: from 1.2 at 2 pages a second the aim is
  // 1.7, which rounds to page 2.
  float next = std::nearbyint(scroll + std::clamp(0.25f * scrollVelocity, -0.6f, 0.6f));
  next = std::clamp(next, nearest - 1.0f, nearest + 1.0f);
  pageTarget = std::clamp(next, 0.0f, LastPage(pageCount));
  scrollVelocity = 0.0f;
}

void SkinPager::Advance(float dt, int pageCount) {
  if (dragging) return;
  if (pageTarget >= 0.0f) {
    scroll += (pageTarget - scroll) * Approach(10.0f, dt);
    if (std::abs(scroll - pageTarget) < SnapDistance) {
      scroll = pageTarget;
      pageTarget = -1.0f;
    }
    return;
  }
  scroll += dt * scrollVelocity;
  scrollVelocity *= std::exp(-5.0f * dt);
  // Below half a page per second, coasting gives way to easing onto the nearest page.
  if (std::abs(scrollVelocity) < 0.5f) {
    scrollVelocity = 0.0f;
    const float page = std::clamp(std::nearbyint(scroll), 0.0f, LastPage(pageCount));
    scroll += (page - scroll) * Approach(12.0f, dt);
  }
  ClampScroll(pageCount);
}

int SkinPager::CurrentPage(int pageCount) const {
  const float last = LastPage(pageCount);
  return static_cast<int>(std::clamp(std::nearbyint(std::clamp(scroll, 0.0f, last)), 0.0f, last));
}

void SkinPager::ClampScroll(int pageCount) { scroll = std::clamp(scroll, -Overscroll, LastPage(pageCount) + Overscroll); }

}  // namespace UI
