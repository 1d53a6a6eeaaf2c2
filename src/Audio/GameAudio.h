#pragma once

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "Audio/Sfx.h"
#include "Core/GameState.h"
#include "engine/core/Component.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Core {
class MatchDirector;
}

namespace Audio {

// Plays the music and the sound effects, following the app state by itself: the menu music on the
// menu pages, the game music in a match, the game music ducked on the death screen, with a
// cross-fade whenever the piece changes; a death sound on dying, a revive sound when a continue
// brings the player back, a boost sound when the player starts boosting and a click on every button
// of the scene. Other code plays the eat and kill sounds through `Play`. Music and sound can be
// switched off separately; both choices persist. One instance lives in the main scene.
class GameAudio : public Engine::Component {
 public:
  using Clip = std::shared_ptr<const Engine::AudioClip>;
  static constexpr int EffectVoices = 6;
  static constexpr const char* MusicEnabledKey = "music_enabled";
  static constexpr const char* SoundEnabledKey = "sound_enabled";

  static GameAudio* Instance() { return instance; }
  // Plays on the instance if there is one.
  static void Play(Sfx effect);
  // The persisted switches, read once and written through (and flushed) on change. A stored value
  // other than 0 or 1 (or of another type) counts as the default, on.
  static bool MusicOn();
  static void SetMusicOn(bool on);
  static bool SoundOn();
  static void SetSoundOn(bool on);
  // Forgets the cached switches, so the next read goes to the settings store again (tests).
  static void ResetCaches();

  Clip menuMusic;
  Clip gameMusic;
  float musicVolume = 0.45f;
  float deathMusicDuck = 0.35f;
  float crossfadeSeconds = 0.8f;
  std::vector<Clip> eatClips;
  Clip boostClip;
  Clip killClip;
  Clip deathClip;
  Clip clickClip;
  Clip reviveClip;
  float eatVolume = 0.35f;
  float effectsVolume = 0.8f;
  float eatMinInterval = 0.07f;
  float boostCooldown = 0.6f;
  // Found in the scene at creation when not set.
  Core::MatchDirector* matchDirector = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayEffect(Sfx effect);

  const Engine::AudioSource& MusicPlayer(int index) const { return *music[index]; }
  int ActiveMusic() const { return activeMusic; }
  int EatPitchStep() const { return eatPitchStep; }

 private:
  void FollowState();
  void FollowBoost();
  void FollowMusic();
  // Both ends included.
  float RandomRange(float min, float max);

  static inline GameAudio* instance = nullptr;
  static inline int musicEnabled = -1;
  static inline int soundEnabled = -1;

  std::array<Engine::AudioSource*, 2> music{};
  std::array<Engine::AudioSource*, EffectVoices> effects{};
  int activeMusic = 0;
  int nextEffectSource = 0;
  float lastEatTime = -10.0f;
  float lastBoostTime = -10.0f;
  int eatPitchStep = 0;
  bool playerWasBoosting = false;
  Core::GameState lastState = Core::GameState::Menu;
  // Private, so the eat sounds' variety never shifts the game's seeded random sequence.
  std::minstd_rand random{0x5EED};
};

}  // namespace Audio
