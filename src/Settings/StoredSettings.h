#pragma once

#include <string>

#include "Settings/PlayerPrefsKeys.h"
#include "engine/core/PlayerPrefs.h"

namespace Settings {

// Typed reads and writes of the persisted settings: a key's own default is what a missing value
// reads as.
inline int Read(Key<int> key) { return Engine::PlayerPrefs::GetInt(key.Name, key.Default); }
inline float Read(Key<float> key) { return Engine::PlayerPrefs::GetFloat(key.Name, key.Default); }
inline std::string Read(TextKey key) { return Engine::PlayerPrefs::GetString(key.Name, ""); }
inline void Write(Key<int> key, int value) { Engine::PlayerPrefs::SetInt(key.Name, value); }
inline void Write(Key<float> key, float value) { Engine::PlayerPrefs::SetFloat(key.Name, value); }
inline void Write(TextKey key, const std::string& value) { Engine::PlayerPrefs::SetString(key.Name, value); }
template <typename K>
bool IsStored(K key) {
  return Engine::PlayerPrefs::HasKey(key.Name);
}
template <typename K>
void Forget(K key) {
  Engine::PlayerPrefs::DeleteKey(key.Name);
}

}  // namespace Settings
