#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/WindowState.h"

namespace Engine {

namespace {
std::shared_ptr<AudioOutput>& Current() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<SilentAudioOutput>();
  return output;
}
}  // namespace

void Audio::Install(std::shared_ptr<AudioOutput> output) { Current() = output ? std::move(output) : std::make_shared<SilentAudioOutput>(); }

void Audio::Reset() { Install(nullptr); }

AudioOutput& Audio::Output() { return *Current(); }

void Audio::PauseWithWindow() {
  static int token = 0;
  WindowState::Unsubscribe(token);
  token = WindowState::Subscribe([] { SetPaused(WindowState::IsMinimised() || !WindowState::HasFocus()); });
  SetPaused(WindowState::IsMinimised() || !WindowState::HasFocus());
}

}  // namespace Engine
