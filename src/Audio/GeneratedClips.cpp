#include "Audio/GeneratedClips.h"

#include "Art/SoundLibrary.h"
#include "Audio/GameAudio.h"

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

void GeneratedClips::Update() {
  const Art::SoundLibrary* sounds = Art::SoundLibrary::IfReady();
  if (!sounds || !audio) return;
  UseGeneratedClips(*audio, *sounds);
  SetEnabled(false);
}

}  // namespace Audio
