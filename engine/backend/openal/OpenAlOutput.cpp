/*
 * Plays clips through OpenAL sources that share one `Device`. The output creates voices and hands
 * each a share of that device; a voice enters itself in the device's list, and `SetPaused` walks
 * the list to hold or resume them. Clips become buffers in the device's cache the first time a
 * voice is given them. The sound card and loopback variants differ in how the device is opened and
 * in who asks for the mix.
 */
#include "engine/backend/openal/OpenAlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

// Declared ahead because `Device` lists voices, while the class itself needs `Device` complete.
class OpenAlVoice;

// The device and context with the buffers uploaded to them; voices keep it alive, so an output
// can be replaced while players still hold voices of it.
struct OpenAlOutput::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool paused = false;
  // Plain pointers, not owned: a voice adds itself when made and takes itself out when destroyed.
  std::vector<OpenAlVoice*> voices;
  struct Upload {
    // Weak, so the cache does not keep a clip alive; an expired pointer marks an entry the next
    // new clip sweeps out.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<std::uint64_t, Upload> buffers;

  ~Device() {
    // Buffer calls act on the current context, which may belong to another output by now.
    alcMakeContextCurrent(context);
    for (auto& [id, upload] : buffers) alDeleteBuffers(1, &upload.buffer);
    // A context must not be current when it is destroyed, and the context must go before its
    // device. Voices share ownership of this struct, so none of their sources is left by now.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // The buffer holding `clip`, uploaded now if it is new. Buffers of clips that are gone are freed
  // here, when a new clip arrives, so the cache never outgrows the clips alive.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto found = buffers.find(clip->Id()); found != buffers.end()) return found->second.buffer;
    std::erase_if(buffers, [](auto& entry) {
      if (!entry.second.clip.expired()) return false;
      alDeleteBuffers(1, &entry.second.buffer);
      return true;
    });
    Upload upload{clip, 0};
    alGenBuffers(1, &upload.buffer);
    const auto& samples = clip->Samples();
    // The size is in bytes: 1000 samples are 2000. OpenAL copies the data, so the clip may go
    // afterwards.
    alBufferData(upload.buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                 clip->SampleRate());
    buffers.emplace(clip->Id(), upload);
    return upload.buffer;
  }
};

// One OpenAL source plus what OpenAL cannot tell: whether the source is waiting for the global
// pause to end. `Pause` and `Resume` are for the output; players use the `AudioVoice` calls.
class OpenAlVoice : public AudioVoice {
 public:
  explicit OpenAlVoice(std::shared_ptr<OpenAlOutput::Device> owner) : device(std::move(owner)) {
    alGenSources(1, &source);
    // The position stays at zero, relative to the listener, so moving the listener does not pan
    // the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    device->voices.push_back(this);
  }
  ~OpenAlVoice() override {
    // Leaves the list so that a later `SetPaused` does not call a destroyed voice.
    std::erase(device->voices, this);
    alSourceStop(source);
    alDeleteSources(1, &source);
  }

  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    alSourceStop(source);
    heldByPause = false;
    // Buffer 0 detaches the old one.
    alSourcei(source, AL_BUFFER, clip ? static_cast<ALint>(device->BufferFor(clip)) : 0);
    hasClip = clip != nullptr;
  }
  void SetLoop(bool loop) override { alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
  void SetVolume(float volume) override { alSourcef(source, AL_GAIN, volume); }
  void SetPitch(float pitch) override { alSourcef(source, AL_PITCH, pitch); }
  void Play() override {
    if (!hasClip) return;
    if (device->paused) {
      // Back to the initial state, so that `Resume` starts at the beginning even if the source had
      // been paused halfway.
      alSourceRewind(source);
      heldByPause = true;
      return;
    }
    // On a source already playing, this starts over from the beginning.
    alSourcePlay(source);
  }
  void Stop() override {
    // Cleared so that lifting the pause does not start a stopped voice.
    heldByPause = false;
    alSourceStop(source);
  }
  // A held source is paused or rewound to OpenAL, so its state alone would say it is not playing.
  bool IsPlaying() const override { return heldByPause || State() == AL_PLAYING; }

  void Pause() {
    // Stopped and finished sources are left unmarked, which is how `Resume` knows to skip them.
    if (State() != AL_PLAYING) return;
    alSourcePause(source);
    heldByPause = true;
  }
  void Resume() {
    if (!heldByPause) return;
    heldByPause = false;
    alSourcePlay(source);
  }

 private:
  ALint State() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  std::shared_ptr<OpenAlOutput::Device> device;
  ALuint source = 0;
  bool hasClip = false;
  bool heldByPause = false;
};

namespace {

// The context's attributes: no output limiter, so a test hears exactly the mix it asked for.
std::shared_ptr<OpenAlOutput::Device> MakeContext(ALCdevice* device, bool loopback, std::vector<ALCint> attributes) {
  auto owned = std::make_shared<OpenAlOutput::Device>();
  owned->device = device;
  owned->loopback = loopback;
  // The 0 ends the attribute list, so these must come after whatever the caller passed.
  attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0});
  owned->context = alcCreateContext(device, attributes.data());
  if (!owned->context || !alcMakeContextCurrent(owned->context)) {
    Log::Warning("[Audio] the audio device opened but no context could be made; the game runs silent");
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  return owned;
}

}  // namespace

OpenAlOutput::OpenAlOutput(std::shared_ptr<Device> d) : device(std::move(d)) {}

OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice() {
  ALCdevice* opened = alcOpenDevice(nullptr);
  if (!opened) {
    Log::Warning("[Audio] no audio device could be opened; the game runs silent");
    return nullptr;
  }
  auto made = MakeContext(opened, false, {});
  if (!made) {
    alcCloseDevice(opened);
    return nullptr;
  }
  const ALCchar* name = alcGetString(opened, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("[Audio] playing on ") + (name ? name : "the default device"));
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(made)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
  ALCdevice* opened = alcLoopbackOpenDeviceSOFT(nullptr);
  // The format asked about here must match the attributes below and the mono floats `Render` hands
  // out.
  if (!opened || !alcIsRenderFormatSupportedSOFT(opened, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    Log::Warning("[Audio] OpenAL Soft's loopback device is not available");
    if (opened) alcCloseDevice(opened);
    return nullptr;
  }
  auto made = MakeContext(opened, true,
                          {ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
  if (!made) {
    alcCloseDevice(opened);
    return nullptr;
  }
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(made)));
}

std::unique_ptr<AudioVoice> OpenAlOutput::CreateVoice() { return std::make_unique<OpenAlVoice>(device); }

void OpenAlOutput::SetPaused(bool paused) {
  if (paused == device->paused) return;
  // Set before any voice is started again, and read by `Play` to decide between holding and
  // sounding.
  device->paused = paused;
  for (OpenAlVoice* voice : device->voices) {
    if (paused) voice->Pause();
    else voice->Resume();
  }
}

bool OpenAlOutput::IsPaused() const { return device->paused; }

void OpenAlOutput::Render(float* out, int frames) {
  // `frames` counts samples, not bytes; `out` needs room for that many floats.
  if (device->loopback) alcRenderSamplesSOFT(device->device, out, frames);
}

}  // namespace Engine
