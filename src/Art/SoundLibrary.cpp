/*
 * Renders the two music loops and the effects on three worker threads and gathers them in one
 * object. The constructor returns only after all three tasks are finished, so callers see a
 * complete set.
 */
#include "Art/SoundLibrary.h"

#include <chrono>
#include <future>

#include "Art/MusicArt.h"
#include "Art/SoundEffectArt.h"

namespace Art {

const SoundLibrary& SoundLibrary::Get() {
  static const std::unique_ptr<SoundLibrary> library = Generate();
  return *library;
}

// The constructor is private, which rules out std::make_unique.
std::unique_ptr<SoundLibrary> SoundLibrary::Generate() { return std::unique_ptr<SoundLibrary>(new SoundLibrary()); }

SoundLibrary::SoundLibrary() {
  const auto start = std::chrono::steady_clock::now();
  auto menu = std::async(std::launch::async, [] { return MusicArt::Render(Scores::Menu()); });
  auto game = std::async(std::launch::async, [] { return MusicArt::Render(Scores::Match()); });
  // This task writes the members directly, so nothing else may touch them until effects.get() has
  // returned.
  auto effects = std::async(std::launch::async, [this] {
    EatClips = SoundEffectArt::Eat();
    BoostClip = SoundEffectArt::Boost();
    KillClip = SoundEffectArt::Kill();
    DeathClip = SoundEffectArt::Death();
    ClickClip = SoundEffectArt::Click();
    ReviveClip = SoundEffectArt::Revive();
  });
  // Each get waits for its task and rethrows an exception raised in it. Should one throw, the
  // remaining futures still wait on destruction, so no task outlives the object it writes to.
  MenuMusic = menu.get();
  GameMusic = game.get();
  effects.get();
  GenerationMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::shared_ptr<const Engine::AudioClip>> SoundLibrary::All() const {
  std::vector<std::shared_ptr<const Engine::AudioClip>> all{MenuMusic, GameMusic};
  all.insert(all.end(), EatClips.begin(), EatClips.end());
  all.insert(all.end(), {BoostClip, KillClip, DeathClip, ClickClip, ReviveClip});
  return all;
}

}  // namespace Art
