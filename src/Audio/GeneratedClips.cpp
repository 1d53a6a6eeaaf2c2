/*
 * Starts the background making of the sounds and attaches a small component that asks for them at
 * each Update, copies them into the audio once they exist and then disables itself.
 */
#include "Audio/GeneratedClips.h"

#include "Art/SoundLibrary.h"
#include "Audio/GameAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Audio {

void UseGeneratedClips(GameAudio& audio, const Art::SoundLibrary& sounds) {
  audio.menuMusic = sounds.MenuMusic;
  audio.gameMusic = sounds.GameMusic;
  audio.eatClips = sounds.EatClips;
  audio.boostClip = sounds.BoostClip;
  audio.killClip = sounds.KillClip;
  audio.deathClip = sounds.DeathClip;
  audio.clickClip = sounds.ClickClip;
  audio.reviveClip = sounds.ReviveClip;
}

GameAudio* GeneratedClips::Install(Engine::Scene& scene, const Gameplay::Arena& arena) {
  Art::SoundLibrary::GenerateInBackground();
  Engine::GameObject* object = scene.CreateObject("GameAudio");
  auto* audio = object->AddComponent<GameAudio>();
  audio->arena = &arena;
  object->AddComponent<GeneratedClips>()->audio = audio;
  return audio;
}

void GeneratedClips::Update() {
  const Art::SoundLibrary* sounds = Art::SoundLibrary::IfReady();
  // Until the library is ready this simply tries again at the next update; the audio accepts empty
  // clips meanwhile and stays silent for them.
  if (!sounds || !audio) return;
  UseGeneratedClips(*audio, *sounds);
  SetEnabled(false);
}

}  // namespace Audio
