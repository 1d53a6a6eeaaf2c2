#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace Engine {

// Audio through OpenAL Soft: every voice is an OpenAL source, every clip one buffer uploaded on
// first use. The global pause pauses the sources that were playing and resumes exactly those;
// a voice started while paused waits for the resume. Sources play without distance attenuation.
//
// `OpenDevice` opens the system's default device (or none: no sound card and no
// ALSOFT_DRIVERS=null); `OpenLoopback` opens OpenAL Soft's loopback device, which mixes only when
// `Render` asks and so lets tests and benchmarks check real samples without a sound card.
class OpenAlOutput : public AudioOutput {
 public:
  // The default device, or null with one "[Audio] " warning when there is none.
  static std::unique_ptr<OpenAlOutput> OpenDevice();
  // A mono float loopback mix at `sampleRate`, or null with a warning.
  static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);
  ~OpenAlOutput() override;

  std::unique_ptr<AudioVoice> CreateVoice() override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override;

  // Loopback only: mixes the next `frames` samples into `out` (mono). Nothing on a device.
  void Render(float* out, int frames);

  struct Device;

 private:
  explicit OpenAlOutput(std::shared_ptr<Device> device);
  std::shared_ptr<Device> device;
};

}  // namespace Engine
