#pragma once

#include <string>

namespace Services {

// After how many games something is due (an interstitial, an offer): a remote list "on, first,
// repeat" with local defaults, and the games-played value at which it is next due, kept in the
// settings store. Games played is the settings integer "__A_A_G_".
class GamesSchedule {
 public:
  GamesSchedule(std::string remoteKey, std::string storedKey, int on, int first, int repeat);

  // The remote "on" value is 1.
  bool Enabled() const;
  // On, and games played reached the stored next-due value (absent: the first value, at least 0).
  bool IsDue() const;
  // Shown now: next due `repeat` games from now (a repeat below 2 counts as 1).
  void MarkShown() const;
  void SetOnDefault(int on) { defaultOn = on; }

 private:
  struct Values {
    int on;
    int first;
    int repeat;
  };
  Values Read() const;

  std::string remoteKey;
  std::string storedKey;
  int defaultOn;
  int defaultFirst;
  int defaultRepeat;
};

}  // namespace Services
