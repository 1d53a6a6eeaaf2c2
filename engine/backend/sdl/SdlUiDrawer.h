#pragma once

#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::Sdl {

// Draws a scene's canvas UI over the world, in the UI draw list's order: meshes as one
// SDL_RenderGeometry call per command (screen pixels, y flipped), text runs as copies of their
// cached rasterised strings, each command cut to its clip rectangle. The list and the vertex
// buffer are kept between frames, so a steady UI allocates nothing.
class UiDrawer {
 public:
  UiDrawer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts);

  // Draws onto a target `height` pixels high; counts into `stats`.
  void Draw(const Scene& scene, int height, long frame, SdlFrameStats& stats);

 private:
  // Sets the renderer's clip for a command; false when the clip leaves nothing to draw.
  bool Clip(const UiDrawCommand& command, int height);
  void DrawMesh(const UiDrawCommand& command, long frame, SdlFrameStats& stats);
  void DrawText(const UiDrawCommand& command, int height, long frame, SdlFrameStats& stats);

  SDL_Renderer* renderer;
  TextureCache& textures;
  TextCache& texts;
  UiDrawList list;
  std::vector<SDL_Vertex> vertices;
};

}  // namespace Engine::Sdl
