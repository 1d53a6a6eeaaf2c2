#pragma once

#include <string>

namespace Settings {

// One persisted setting: its key in the settings store, and the value it reads as when it was
// never stored.
template <typename T>
struct Key {
  const char* Name;
  T Default;
  // Reads as its name where the store takes a key.
  operator std::string() const { return Name; }
};

// A persisted text setting; its default is the empty text.
struct TextKey {
  const char* Name;
  operator std::string() const { return Name; }
};

// Every value the game keeps in the settings store, with its type and default. Keys are part of
// the saved data: renaming one loses what players have stored under it.
struct PlayerPrefsKeys {
  // Appearance.
  static constexpr Key<int> SkinId{"skin_id", 0};
  static constexpr Key<int> SkinCatalogVersion{"skin_catalog_version", 1};
  static constexpr Key<int> ArenaTheme{"arena_theme", 0};
  // The last render-quality switch; written for older builds, never read back.
  static constexpr Key<int> HighQuality{"_IsHD", 1};

  // Steering: the scheme (a `ControlScheme::Mode`), its older form read while the scheme was
  // never stored, and the stick's side (1 = left).
  static constexpr Key<int> ControlScheme{"control_scheme", 1};
  static constexpr Key<int> IsOriginalJoystick{"_IsOriginalJoystick", 1};
  static constexpr Key<int> JoystickOnLeft{"_joystickSetting", 1};

  // Screen and sound.
  static constexpr Key<int> PortraitMode{"portrait_mode", 0};
  static constexpr Key<int> MusicEnabled{"music_enabled", 1};
  static constexpr Key<int> SoundEnabled{"sound_enabled", 1};

  // Progress.
  static constexpr Key<int> BestScore{"best_score", 0};
  static constexpr Key<int> TotalKills{"total_kills", 0};
  static constexpr Key<int> GamesPlayed{"__A_A_G_", 0};
  static constexpr Key<int> LaunchCount{"launch_count", 0};

  // Games-played values at which a schedule is next due; each schedule reads its own first value
  // in place of the default.
  static constexpr Key<int> InterstitialNextAt{"interstitial_next_at", 0};
  static constexpr Key<int> BigSnakeNextAt{"big_snake_next_at", 0};

  // Prompts.
  static constexpr Key<int> RateUsDone{"rate_us_done", 0};
  static constexpr Key<int> RateUsNextAt{"rate_us_next_at", 0};
  static constexpr Key<int> PushPermissionPrompted{"push_permission_prompted", 0};

  // The player's last killer, who may come back as a rival.
  static constexpr TextKey RivalName{"GlimbIO_RivalName"};
  static constexpr Key<int> RivalSkin{"GlimbIO_RivalSkin", -1};

  // The player's skill rating and how many lives it has seen.
  static constexpr Key<float> SkillRating{"GlimbIO_SkillRating", 0.15f};
  static constexpr Key<int> SkillLives{"GlimbIO_SkillLives", 0};
};

}  // namespace Settings
