#pragma once

#include <bit>
#include <cstdint>

#include "engine/render/Sprite.h"

namespace UI {

// A fingerprint of the layout facts a fitter depends on (FNV-1a over their bytes): a fitter
// stores it after each fit and fits again once the current one differs.
struct LayoutHash {
  std::uint32_t value = 2166136261u;
  void Add(std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      value ^= (word >> (8 * i)) & 0xffu;
      value *= 16777619u;
    }
  }
  void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
  void Add(int i) { Add(static_cast<std::uint32_t>(i)); }
  void Add(bool b) { Add(b ? 1u : 0u); }
  void Add(const Engine::Rect& r) {
    Add(r.x);
    Add(r.y);
    Add(r.width);
    Add(r.height);
  }
  // The screen's size and safe area and whether the bottom banner's room is kept.
  void AddScreenLayout();
  // Never 0, so that 0 can stand for "not fitted yet".
  int Signature() const { return static_cast<int>(value | 1u); }
};

}  // namespace UI
