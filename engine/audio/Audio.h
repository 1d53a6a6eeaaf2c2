#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace Engine {

// The process-wide audio output. Until a backend installs one (and after `Reset`), a silent output
// stands in, so players always work. Main thread only.
class Audio {
 public:
  static void Install(std::shared_ptr<AudioOutput> output);
  static void Reset();
  static AudioOutput& Output();
  // The global pause (the window minimised or in the background).
  static void SetPaused(bool paused) { Output().SetPaused(paused); }
  static bool IsPaused() { return Output().IsPaused(); }
};

}  // namespace Engine
