#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Engine {

class AudioClip;
class AudioVoice;

// A player of clips on its object: a clip, loop, volume (0..1) and pitch (> 0), started with `Play`
// and ended with `Stop`. It takes a voice of the process-wide output when it is made and sounds
// through it for its whole life; it is not started automatically.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Setting a clip stops the source.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const AudioClip* Clip() const { return clip.get(); }
  void SetLoop(bool value);
  bool Loop() const { return loop; }
  void SetVolume(float value);
  float Volume() const { return volume; }
  void SetPitch(float value);
  float Pitch() const { return pitch; }

  // Starts the clip from its beginning; nothing without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;

 private:
  std::unique_ptr<AudioVoice> voice;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
};

}  // namespace Engine
