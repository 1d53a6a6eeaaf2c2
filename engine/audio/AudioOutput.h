#pragma once

#include <memory>

namespace Engine {

class AudioClip;

// One player on an audio output: a clip, looping or not, at a volume and pitch. Setting the clip
// stops the voice; `Play` starts the clip from its beginning (again, if it was playing).
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Playing, or held by the output's global pause.
  virtual bool IsPlaying() const = 0;
};

// Where voices sound: a sound card, a loopback mix for tests, or nothing at all. The global pause
// holds every voice where it is (and voices started meanwhile) until it is lifted.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
};

}  // namespace Engine
