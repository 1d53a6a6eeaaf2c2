/*
 * Keeps its own copy of clip, loop, volume and pitch beside the voice's, so the getters need not
 * ask the output. Limits are applied before either copy is written, which keeps the two equal.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

AudioSource::AudioSource() : voice(Audio::Output().CreateVoice()) {}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
  clip = std::move(value);
  voice->SetClip(clip);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  voice->SetLoop(value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  voice->SetVolume(volume);
}

void AudioSource::SetPitch(float value) {
  // A pitch of 0 or below becomes 0.01.
  pitch = std::max(value, 0.01f);
  voice->SetPitch(pitch);
}

void AudioSource::Play() {
  if (clip) voice->Play();
}

void AudioSource::Stop() { voice->Stop(); }

bool AudioSource::IsPlaying() const { return voice->IsPlaying(); }

}  // namespace Engine
