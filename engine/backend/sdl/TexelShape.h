#pragma once

#include "engine/render/Texture.h"

namespace Engine::Sdl {

// What a texture's pixels allow a renderer to skip: blending where nothing is transparent, turning
// where turning would change nothing.
struct TexelShape {
  static bool IsOpaque(const Texture& texture);
  // Square, and within a few levels per channel of itself turned an eighth of a turn about its
  // centre: a disc, a ring or a soft dot, not a square, a stripe or a face.
  static bool IsRoundSymmetric(const Texture& texture);
};

}  // namespace Engine::Sdl
