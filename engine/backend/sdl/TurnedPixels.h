#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"

namespace Engine::Sdl {

// How SDL's software renderer turns a copy (SDL_RenderCopyEx): `Angle` degrees clockwise about
// `Pivot` (pixels from the upright image's top-left corner), mirrored by `Flip` first, sampled
// bilinearly when `Smooth`, else from the nearest texel.
struct Turn {
  double Angle = 0.0;
  SDL_FPoint Pivot{};
  int Flip = SDL_FLIP_NONE;
  bool Smooth = true;
};

// The turned image's box, from the upright image's top-left corner: the box around its corner
// pixels' centres turned about the pivot, out to whole pixels.
SDL_Rect TurnedBounds(int width, int height, const Turn& turn);

// Writes the upright image (`width` x `height` ARGB pixels in rows of `width`) turned into `out`
// (rows of `outPitch` bytes) over `bounds` from `TurnedBounds`. Each pixel's centre is turned back
// into the upright image and sampled there, on the same 16.16 fixed-point steps as SDL, so the
// result is SDL's own; what falls outside the image is transparent. Allocates nothing.
void TurnPixels(const std::uint32_t* pixels, int width, int height, const Turn& turn, const SDL_Rect& bounds,
                std::uint32_t* out, int outPitch);

// Whether the image turned about `pivot` (by an eighth of a turn and by smaller angles) stays
// within `tolerance` levels of itself upright, colours weighed by their alpha: a round image that
// turning would not change visibly, drawn upright instead. `scratch` holds the turned images.
bool LooksTheSameTurned(const std::uint32_t* pixels, int width, int height, SDL_FPoint pivot, bool smooth, int tolerance,
                        std::vector<std::uint32_t>& scratch);

}  // namespace Engine::Sdl
