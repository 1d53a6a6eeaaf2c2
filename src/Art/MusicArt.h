#pragma once

#include <memory>

#include "Art/MusicScore.h"

namespace Engine {
class AudioClip;
}

namespace Art {

// Renders a score into a looping clip of exactly its length. Every note, drum hit and echo that
// rings past the end of the loop is folded back onto its beginning, so the clip is periodic and
// loops without a click. The four parts (the melody and the chords cut into runs of notes) render
// side by side on their own threads and are summed and mixed in a fixed order, so the result is
// the same on every run.
namespace MusicArt {

std::shared_ptr<const Engine::AudioClip> Render(const MusicScore& score);

}  // namespace MusicArt
}  // namespace Art
