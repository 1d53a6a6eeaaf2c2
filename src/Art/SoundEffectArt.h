#pragma once

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Art {

// The short sound effects: bright bubbly eat sounds in five pitches, the whoosh of a boost, a
// bell-like chime with a thump for a kill, a falling, fading tone for a death, a soft tick for a
// button and a rising sparkle for a revive. Each starts and ends at silence.
namespace SoundEffectArt {

constexpr int EatVariants = 5;

std::vector<std::shared_ptr<const Engine::AudioClip>> Eat();
std::shared_ptr<const Engine::AudioClip> Boost();
std::shared_ptr<const Engine::AudioClip> Kill();
std::shared_ptr<const Engine::AudioClip> Death();
std::shared_ptr<const Engine::AudioClip> Click();
std::shared_ptr<const Engine::AudioClip> Revive();

}  // namespace SoundEffectArt
}  // namespace Art
