#pragma once

#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlPreparedCopies.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::Sdl {

// Draws a scene's canvas UI over the world, in the UI draw list's order: meshes as one
// SDL_RenderGeometry call per command (screen pixels, y flipped), text runs as copies of their
// cached rasterised strings, each command cut to its clip rectangle. The list and the vertex
// buffer are kept between frames, so a steady UI allocates nothing.
//
// With `copies` (SDL's software renderer, whose triangles are its slowest path), a mesh's upright
// rectangles are drawn as fills and prepared copies over the pixels the triangles would cover;
// the other triangles go to SDL as they are.
class UiDrawer {
 public:
  UiDrawer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts, PreparedCopies* copies);

  // Draws onto a target of `width` x `height` pixels; counts into `stats`.
  void Draw(const Scene& scene, int width, int height, long frame, SdlFrameStats& stats);

 private:
  // Sets the renderer's clip for a command; false when the clip leaves nothing to draw.
  bool Clip(const UiDrawCommand& command, int height);
  void DrawMesh(const UiDrawCommand& command, long frame, SdlFrameStats& stats);
  void DrawMeshAsCopies(const UiDrawCommand& command, const UploadedTexture* texture, long frame, SdlFrameStats& stats);
  // Whether the two triangles at `six` make an upright rectangle of one colour with the texture upright on it.
  bool IsRectangle(const int* six) const;
  void DrawRectangle(const int* six, const UploadedTexture* texture, long frame);
  void DrawText(const UiDrawCommand& command, int height, long frame, SdlFrameStats& stats);

  SDL_Renderer* renderer;
  TextureCache& textures;
  TextCache& texts;
  PreparedCopies* copies;
  SDL_FRect target{};
  UiDrawList list;
  std::vector<SDL_Vertex> vertices;
};

}  // namespace Engine::Sdl
