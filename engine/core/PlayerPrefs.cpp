#include "engine/core/PlayerPrefs.h"

#include <mutex>

namespace Engine {
namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>();
};

// Built on first use (PlayerPrefs works from other static initialisers) and never destroyed, so a
// worker thread still running at exit cannot reach a destroyed store.
Current& TheCurrent() {
  static Current* current = new Current;
  return *current;
}

void Replace(std::shared_ptr<SettingsStore> store) {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  current.store.swap(store);
  // The old store is released outside the lock (when `store` goes out of scope).
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& path) { Replace(std::make_shared<SettingsStore>(path)); }

void PlayerPrefs::UseInMemory() { Replace(std::make_shared<SettingsStore>()); }

std::shared_ptr<SettingsStore> PlayerPrefs::Store() {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  return current.store;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store()->GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store()->GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store()->GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store()->SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store()->SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store()->SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }
bool PlayerPrefs::Save() { return Store()->Save(); }

}  // namespace Engine
