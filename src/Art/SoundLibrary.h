#pragma once

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Art {

// Every generated sound of the game, made once on first use and kept for the whole run: the two
// music loops and the effects. The pieces render side by side on worker threads.
class SoundLibrary {
 public:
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
