/*
 * Turns game state into sound by polling: each Update compares the flow state and the player's
 * boosting with what was seen last, plays effects on the changes, and moves the music volumes
 * towards their goals. Two looping players share the music, one active and one fading out, while
 * effects rotate through a fixed set of voices. The on/off switches are static, so they work
 * without an instance, and are cached after the first read.
 */
#include "Audio/GameAudio.h"

#include <algorithm>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace Audio {

namespace {

// 1 or 0 from the store; anything else (another type reads as the default) counts as on.
int ReadSwitch(const char* key) { return Engine::PlayerPrefs::GetInt(key, 1) == 0 ? 0 : 1; }

void WriteSwitch(const char* key, int& cache, bool on) {
  cache = on ? 1 : 0;
  Engine::PlayerPrefs::SetInt(key, cache);
  Engine::PlayerPrefs::Save();
}

}  // namespace

void GameAudio::Play(Sfx effect) {
  if (instance) instance->PlayEffect(effect);
}

bool GameAudio::MusicOn() {
  // A negative cache means the switch has not been read yet.
  if (musicEnabled < 0) musicEnabled = ReadSwitch(MusicEnabledKey);
  return musicEnabled == 1;
}

void GameAudio::SetMusicOn(bool on) { WriteSwitch(MusicEnabledKey, musicEnabled, on); }

bool GameAudio::SoundOn() {
  if (soundEnabled < 0) soundEnabled = ReadSwitch(SoundEnabledKey);
  return soundEnabled == 1;
}

void GameAudio::SetSoundOn(bool on) { WriteSwitch(SoundEnabledKey, soundEnabled, on); }

void GameAudio::ResetCaches() { musicEnabled = soundEnabled = -1; }

void GameAudio::Awake() {
  instance = this;
  for (Engine::AudioSource*& player : music) {
    player = GetGameObject().AddComponent<Engine::AudioSource>();
    // Both players start silent, and FollowMusic raises whichever is active.
    player->SetLoop(true);
    player->SetVolume(0.0f);
  }
  for (Engine::AudioSource*& player : effects) player = GetGameObject().AddComponent<Engine::AudioSource>();
  if (!matchDirector) {
    if (Engine::GameObject* found = GetScene().Find("MatchDirector")) matchDirector = found->GetComponent<Core::MatchDirector>();
  }
}

void GameAudio::Start() {
  // Only buttons that exist at this point get the click sound. The listener goes through the
  // static Play, so it holds no pointer to this component and does nothing once the instance is
  // gone.
  for (const auto& object : GetScene().Objects()) {
    for (const auto& component : object->Components()) {
      if (auto* button = dynamic_cast<Engine::Button*>(component.get())) button->OnClick.AddListener([] { Play(Sfx::Click); });
    }
  }
  // Taking the current state here keeps the first Update from sounding an effect for a change that
  // came before.
  lastState = Core::GameFlowController::State();
}

void GameAudio::OnDestroy() {
  // The check keeps a newer instance registered when an older one is destroyed after it.
  if (instance == this) instance = nullptr;
}

void GameAudio::Update() {
  FollowState();
  FollowBoost();
  FollowMusic();
}

void GameAudio::FollowState() {
  const Core::GameState state = Core::GameFlowController::State();
  if (state == lastState) return;
  if (state == Core::GameState::Dead) PlayEffect(Sfx::Death);
  else if (lastState == Core::GameState::Dead && state == Core::GameState::Playing) PlayEffect(Sfx::Revive);
  lastState = state;
}

void GameAudio::FollowBoost() {
  const Gameplay::SnakeActor* player = matchDirector ? matchDirector->Player : nullptr;
  if (Core::GameFlowController::State() != Core::GameState::Playing || !player || !player->IsBoosting) {
    playerWasBoosting = false;
    return;
  }
  const float now = Engine::Time::UnscaledTime();
  if (!playerWasBoosting && now - lastBoostTime > boostCooldown) {
    PlayEffect(Sfx::Boost);
    lastBoostTime = now;
  }
  // Set even when the cooldown kept the sound back, so a boost held past the cooldown does not
  // sound late. After a sound at 10.0 s, a new press at 10.4 s stays silent however long it is
  // held.
  playerWasBoosting = true;
}

void GameAudio::FollowMusic() {
  const Core::GameState state = Core::GameFlowController::State();
  const bool inMatch = state == Core::GameState::Playing || state == Core::GameState::Dead;
  const Clip& wanted = inMatch ? gameMusic : menuMusic;
  // While the wanted clip is still empty nothing switches. A new piece goes to the idle player, so
  // the old one can fade out on its own.
  if (wanted && music[activeMusic]->Clip() != wanted.get()) {
    activeMusic = 1 - activeMusic;
    music[activeMusic]->SetClip(wanted);
    music[activeMusic]->Play();
  }
  float target = MusicOn() ? musicVolume : 0.0f;
  if (state == Core::GameState::Dead) target *= deathMusicDuck;
  // A full fade takes crossfadeSeconds; the two players cross-fade when the piece changes.
  const float step = Engine::Time::UnscaledDeltaTime() / std::max(crossfadeSeconds, 0.01f) * std::max(musicVolume, 0.01f);
  for (int i = 0; i < 2; ++i) {
    Engine::AudioSource& player = *music[i];
    const float goal = i == activeMusic ? target : 0.0f;
    const float volume = player.Volume();
    player.SetVolume(volume < goal ? std::min(volume + step, goal) : std::max(volume - step, goal));
    // Only the idle player is stopped. With music switched off the active one plays on at zero
    // volume, so switching it on again does not restart the piece.
    if (i != activeMusic && player.IsPlaying() && player.Volume() <= 0.0f) player.Stop();
  }
}

float GameAudio::RandomRange(float min, float max) {
  const auto draw = static_cast<float>(random() - std::minstd_rand::min());
  return min + (max - min) * draw / static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void GameAudio::PlayEffect(Sfx effect) {
  if (!SoundOn()) return;
  const Clip* clip = nullptr;
  float volume = effectsVolume;
  float pitch = 1.0f;
  switch (effect) {
    case Sfx::Eat: {
      if (eatClips.empty()) return;
      const float now = Engine::Time::UnscaledTime();
      const float sinceLast = now - lastEatTime;
      // Leaves lastEatTime alone, so the interval counts from the last pickup that sounded.
      if (sinceLast < eatMinInterval) return;
      // Pickups less than 0.35 s apart climb in pitch, up to step 6, which is 1.24 before the
      // random shift; a longer pause starts again at 0.
      eatPitchStep = sinceLast < 0.35f ? std::min(eatPitchStep + 1, 6) : 0;
      lastEatTime = now;
      clip = &eatClips[std::uniform_int_distribution<std::size_t>(0, eatClips.size() - 1)(random)];
      volume = eatVolume;
      pitch = 1.0f + 0.04f * static_cast<float>(eatPitchStep) + RandomRange(-0.03f, 0.03f);
      break;
    }
    case Sfx::Boost:
      clip = &boostClip;
      volume = effectsVolume * 0.6f;
      break;
    case Sfx::Kill:
      clip = &killClip;
      break;
    case Sfx::Death:
      clip = &deathClip;
      break;
    case Sfx::Click:
      clip = &clickClip;
      volume = effectsVolume * 0.7f;
      break;
    case Sfx::Revive:
      clip = &reviveClip;
      break;
  }
  // A clip not yet supplied is skipped before a voice is taken, so it cuts nothing off.
  if (!clip || !*clip) return;
  // The voices are used in turn: a seventh sound in quick succession cuts off the oldest.
  Engine::AudioSource& player = *effects[nextEffectSource];
  nextEffectSource = (nextEffectSource + 1) % EffectVoices;
  player.Stop();
  player.SetClip(*clip);
  player.SetPitch(pitch);
  player.SetVolume(volume);
  player.Play();
}

}  // namespace Audio
