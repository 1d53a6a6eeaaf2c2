#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

// The colour of `texture` at `uv` (each 0..1, clamped; v = 0 is the top row, as for sprites),
// blended between the four texels whose centres surround it.
Color SampleBilinear(const Texture& texture, Vector2 uv);

}  // namespace Engine
