#pragma once

#include <cstdint>

#include "Art/MusicScore.h"

namespace Art {

class LoopBuffer;

// Synthesised drums: a kick (a sine falling in pitch), a snare (a tone and a burst of noise) and
// hi-hats (high-passed noise, closed or open). `punchy` gives the match's harder kit; `seed` picks
// the noise, so every hit of a piece sounds slightly different but the same on every run.
namespace DrumKit {

void Hit(LoopBuffer& out, long start, DrumKind kind, float velocity, bool punchy, std::uint32_t seed);

}  // namespace DrumKit
}  // namespace Art
