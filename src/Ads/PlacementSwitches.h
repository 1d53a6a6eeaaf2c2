#pragma once

#include <array>
#include <initializer_list>
#include <string>

namespace Ads {

// A remote JSON object of boolean switches by name, every switch on by default: which pages carry
// the bottom banner ("banner_placements"), which popups the square banner ("popup_square_banner").
// The text is read at most once a second of unscaled time and parsed again only when it changed;
// members present override their default, unknown members are ignored, and text that is not a
// JSON object is warned about once per change and leaves every switch on.
class PlacementSwitches {
 public:
  static constexpr int MaxSwitches = 5;

  PlacementSwitches(const char* remoteKey, const char* invalidWarning, std::initializer_list<const char*> names);

  bool On(int index);
  // Forgets what was read (tests and a new session).
  void Reset();

 private:
  void Refresh();

  const char* remoteKey;
  const char* invalidWarning;
  std::array<const char*, MaxSwitches> names{};
  int count = 0;
  std::array<bool, MaxSwitches> values{};
  std::string lastText;
  float lastReadAt = -10.0f;
};

}  // namespace Ads
