/*
 * Stands in for playback by timing it. A voice notes the moment of `Play` and later reckons from
 * the steady clock whether the clip would still be sounding.
 */
#include "engine/audio/SilentAudioOutput.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

class SilentVoice : public AudioVoice {
 public:
  void SetClip(std::shared_ptr<const AudioClip> value) override {
    clip = std::move(value);
    playing = false;
  }
  void SetLoop(bool value) override { loop = value; }
  void SetVolume(float) override {}
  void SetPitch(float value) override { pitch = std::max(value, 0.01f); }
  void Play() override {
    playing = clip != nullptr;
    startedAt = Clock::now();
  }
  void Stop() override { playing = false; }
  bool IsPlaying() const override {
    // A looping voice does not run out. `playing` is set only with a clip, so the dereference
    // below has one.
    if (!playing || loop) return playing;
    const std::chrono::duration<double> elapsed = Clock::now() - startedAt;
    // At pitch 2 a 3-second clip is over after 1.5 seconds, as 1.5 * 2 is no longer below 3.
    return elapsed.count() * pitch < clip->LengthSeconds();
  }

 private:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playing = false;
  float pitch = 1.0f;
  Clock::time_point startedAt;
};

}  // namespace

std::unique_ptr<AudioVoice> SilentAudioOutput::CreateVoice() { return std::make_unique<SilentVoice>(); }

}  // namespace Engine
