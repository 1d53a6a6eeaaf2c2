/*
 * Builds clips, drawing ids from an atomic counter so that clips made on different threads still
 * get distinct ones.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}

// A rate below 1 becomes 1, so LengthSeconds never divides by zero.
AudioClip::AudioClip(std::string clipName, int rate, std::vector<std::int16_t> pcm)
    : name(std::move(clipName)), sampleRate(std::max(rate, 1)), samples(std::move(pcm)), id(nextClipId++) {}

double AudioClip::LengthSeconds() const { return static_cast<double>(samples.size()) / sampleRate; }

}  // namespace Engine
