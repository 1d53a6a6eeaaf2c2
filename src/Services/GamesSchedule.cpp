/*
 * Works out when something that recurs by games played is due. IsDue compares the games-played
 * count with a stored threshold and changes nothing; MarkShown moves that threshold on, so until
 * it is called IsDue keeps answering true.
 */
#include "Services/GamesSchedule.h"

#include <algorithm>

#include "Settings/PlayerPrefsKeys.h"
#include "Services/FirebaseService.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Saturating.h"

namespace Services {

GamesSchedule::GamesSchedule(std::string remote, std::string stored, int on, int first, int repeat)
    : remoteKey(std::move(remote)), storedKey(std::move(stored)), defaultOn(on), defaultFirst(first), defaultRepeat(repeat) {}

GamesSchedule::Values GamesSchedule::Read() const {
  const std::vector<int> values = FirebaseService::GetInts(remoteKey, {defaultOn, defaultFirst, defaultRepeat});
  // The list must hold at least three entries, in the order of the defaults.
  return {values[0], values[1], values[2]};
}

bool GamesSchedule::Enabled() const { return Read().on == 1; }

bool GamesSchedule::IsDue() const {
  const Values v = Read();
  if (v.on != 1) return false;
  const int played = Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 0);
  // The first value counts only while nothing is stored; after the first MarkShown the stored
  // threshold decides.
  const int nextAt = Engine::PlayerPrefs::GetInt(storedKey, std::max(v.first, 0));
  return played >= nextAt;
}

void GamesSchedule::MarkShown() const {
  const Values v = Read();
  const int played = Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 0);
  // With 7 games played, a repeat of 3 stores 10, and a repeat of 0 stores 8.
  Engine::PlayerPrefs::SetInt(storedKey, Engine::Saturating::Add(played, v.repeat < 2 ? 1 : v.repeat));
  Engine::PlayerPrefs::Save();
}

}  // namespace Services
