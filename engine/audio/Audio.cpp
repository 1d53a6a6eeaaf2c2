/*
 * Keeps the output in a function-local static that is never null, since Install turns null into a
 * silent one.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioOutput.h"

namespace Engine {

namespace {
std::shared_ptr<AudioOutput>& Current() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<SilentAudioOutput>();
  return output;
}
}  // namespace

void Audio::Install(std::shared_ptr<AudioOutput> output) { Current() = output ? std::move(output) : std::make_shared<SilentAudioOutput>(); }

void Audio::Reset() { Install(nullptr); }

// Callers should not keep the reference: the next Install may destroy its output.
AudioOutput& Audio::Output() { return *Current(); }

}  // namespace Engine
