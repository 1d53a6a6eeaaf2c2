#pragma once

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Art {

// Every generated sound of the game, made once and kept for the whole run: the two music loops and
// the effects. The pieces render side by side on worker threads. The game starts the work in the
// background at start-up (`GenerateInBackground`) and takes the clips once they are ready
// (`IfReady`), so the first frames do not wait for them; `Get` waits.
class SoundLibrary {
 public:
  static void GenerateInBackground();
  // The library once generated, else null (and the work is started if it was not).
  static const SoundLibrary* IfReady();
  static const SoundLibrary& Get();
  // A fresh set of every clip (what `Get` makes the first time).
  static std::unique_ptr<SoundLibrary> Generate();

  std::shared_ptr<const Engine::AudioClip> MenuMusic;
  std::shared_ptr<const Engine::AudioClip> GameMusic;
  std::vector<std::shared_ptr<const Engine::AudioClip>> EatClips;
  std::shared_ptr<const Engine::AudioClip> BoostClip;
  std::shared_ptr<const Engine::AudioClip> KillClip;
  std::shared_ptr<const Engine::AudioClip> DeathClip;
  std::shared_ptr<const Engine::AudioClip> ClickClip;
  std::shared_ptr<const Engine::AudioClip> ReviveClip;
  // Wall-clock time the first `Get` spent generating.
  double GenerationMilliseconds = 0.0;

  // Every clip, music first.
  std::vector<std::shared_ptr<const Engine::AudioClip>> All() const;

 private:
  SoundLibrary();
};

}  // namespace Art
