#pragma once

#include "engine/audio/AudioOutput.h"

namespace Engine {

// The output when no audio device can be opened: voices keep their state and run out after their
// clip's length (at their pitch), so the game behaves the same, only silently.
class SilentAudioOutput : public AudioOutput {
 public:
  std::unique_ptr<AudioVoice> CreateVoice() override;
  void SetPaused(bool value) override { paused = value; }
  bool IsPaused() const override { return paused; }

 private:
  bool paused = false;
};

}  // namespace Engine
