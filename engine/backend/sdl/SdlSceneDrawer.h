#pragma once

#include <filesystem>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlPreparedCopies.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/SdlUiDrawer.h"
#include "engine/render/DrawList.h"

namespace Engine::Sdl {

// Turns a scene's draw list into SDL draw calls on one renderer: the main camera maps world units
// to pixels (world y up, pixels y down), sprites become quads (nine-sliced or tiled as their mode
// asks) batched while they share a texture, world text is drawn from the text cache; then the
// canvas UI on top, sharing the caches.
//
// On SDL's software renderer with the copies path, sprites, world text and upright quads are drawn
// as prepared copies (see `PreparedCopies`), upright quads with their edges on whole pixels so that
// tiles meet without a seam, and an opaque floor that covers the whole view saves the clear.
class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, SdlSpritePath path, bool prepareCopies, std::filesystem::path fontFile);

  // Clears to the camera's background (unless the floor covers the view) and draws the scene onto a
  // target of `width` x `height` pixels.
  void Draw(const Scene& scene, int width, int height);
  const SdlFrameStats& Stats() const { return stats; }

 private:
  // The camera's mapping from world units to target pixels.
  struct View {
    float CenterX = 0.0f;
    float CenterY = 0.0f;
    float PixelsPerUnit = 1.0f;
    float Width = 0.0f;
    float Height = 0.0f;
  };
  // An item's local space (world units before its scale, origin at its position) mapped to pixels.
  struct Placement {
    float OriginX, OriginY;
    float XAxisX, XAxisY;  // pixels per local unit along the item's x axis
    float YAxisX, YAxisY;  // ... and along its y axis
    SDL_FPoint Map(float x, float y) const { return {OriginX + x * XAxisX + y * YAxisX, OriginY + x * XAxisY + y * YAxisY}; }
  };
  // A rectangle in local units.
  struct Box {
    float Left, Bottom, Right, Top;
  };
  // Texture coordinates of a box; texture rows run from the top.
  struct Uv {
    float Left, Top, Right, Bottom;
  };
  // The tiles of a tiled sprite that the target shows: columns and rows from the first up to (not
  // including) the last, counted from the box's bottom-left corner.
  struct TileRange {
    Vector2 Tile;
    long FirstColumn = 0, LastColumn = 0, FirstRow = 0, LastRow = 0;
    bool Empty() const { return FirstColumn >= LastColumn || FirstRow >= LastRow; }
  };
  // A copy as SDL_RenderCopyExF takes it.
  struct Destination {
    SDL_FRect Rect;
    SDL_FPoint Pivot;
    double Angle;
    int Flip;
  };

  static Uv UvOf(const Sprite& sprite);
  Placement PlaceItem(const DrawItem& item) const;
  static Box BoxOf(const DrawItem& item);
  static Box TileBox(const TileRange& tiles, const Box& box, long column, long row);
  bool IsOnScreen(const Placement& placement, const Box& box) const;
  TileRange VisibleTiles(const Sprite& sprite, const Placement& placement, const Box& box) const;
  bool FloorCoversView(const DrawItem& item);
  void DrawSprite(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void AddSliced(const UploadedTexture& texture, const Sprite& sprite, const Placement& placement, const Box& box, SDL_Color tint);
  void AddTiled(const UploadedTexture& texture, const Sprite& sprite, const Placement& placement, const Box& box, SDL_Color tint);
  void AddQuad(const UploadedTexture& texture, const Placement& placement, const Box& box, const Uv& uv, SDL_Color tint);
  Destination DestinationOf(const DrawItem& item, const Placement& placement, const Box& box) const;
  void CopySprite(const UploadedTexture& texture, const Sprite& sprite, const DrawItem& item, const Placement& placement,
                  const Box& box, SDL_Color tint);
  // Draws a copy of `source` (from prepared copies on the copies path, else through SDL as it comes).
  void Copy(const UploadedTexture& texture, SDL_Rect source, const Destination& destination, SDL_Color tint, bool round);
  void Flush();

  SDL_Renderer* renderer;
  SdlSpritePath spritePath;  // Batched or Copies
  bool softwareRenderer;
  bool preparedCopies;  // the software renderer on the copies path
  TextureCache textures;
  PreparedCopies copies;
  TextCache texts;
  UiDrawer ui;
  DrawList drawList;
  View view;
  SDL_Texture* batchTexture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SdlFrameStats stats;
  long frame = 0;
};

}  // namespace Engine::Sdl
