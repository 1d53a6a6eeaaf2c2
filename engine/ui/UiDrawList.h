#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

class Canvas;
class Scene;
class Texture;

// Where a graphic is drawn this frame: its local rectangle, the map from its local space to screen
// pixels, the alpha its groups leave it and the clip rectangle of the masks above it.
struct UiDrawState {
  Rect LocalRect;
  Affine2 LocalToPixels;
  float Alpha = 1.0f;
  bool HasClip = false;
  Rect Clip;  // pixels
};

// A stretch of text in one colour and size, ready to rasterise: `Baseline` is the left end of its
// baseline in screen pixels, `PixelSize` the font size in pixels. Layout, alignment, rich-text
// tags and shadow / outline effects are already resolved into runs (an effect is just more runs,
// drawn first), so a backend only draws each run where it says.
struct UiTextRun {
  std::size_t Offset = 0;  // into the list's text buffer, see `UiDrawList::TextOf`
  std::size_t Length = 0;
  Vector2 Baseline;
  float PixelSize = 0.0f;
  Color Tint;
  bool Bold = false;
};

enum class UiDrawKind { Mesh, Text };

// One step of drawing, in order. A mesh step draws `IndexCount` indices from `FirstIndex` of
// `Indices` as triangles over `Vertices` with `TextureSource` (null: untextured, vertex colour
// only); a text step draws `RunCount` runs from `FirstRun`. Both clip to `Clip` when `HasClip`.
struct UiDrawCommand {
  UiDrawKind Kind = UiDrawKind::Mesh;
  const Texture* TextureSource = nullptr;
  std::uint32_t FirstIndex = 0;
  std::uint32_t IndexCount = 0;
  std::uint32_t FirstRun = 0;
  std::uint32_t RunCount = 0;
  bool HasClip = false;
  Rect Clip;  // pixels
};

// The UI's drawing for one frame, drawn by the backend after the world, commands in order.
//
// Coordinates are screen pixels with the origin at the bottom left and y up (the engine's screen
// convention): a backend with y down draws a vertex at (x, screenHeight - y), and a clip rectangle
// (x, y, w, h) as (x, screenHeight - y - h, w, h). Vertex colours are straight (not
// premultiplied) RGBA 0..1 with the groups' alpha already applied; UVs are normalised, v = 0 at
// the texture's top row. Indices are absolute into `Vertices` (a backend may hand the whole
// vertex array and a command's index range to SDL_RenderGeometry). For a text run the backend
// places the rasterised string so that its baseline starts at `Baseline`: with SDL_ttf, the
// surface's top edge is TTF_FontAscent above it.
//
// `Build` walks the root canvases of a scene in sorting order, each in hierarchy order (a parent
// before its children, children in order), skipping inactive objects, disabled graphics and
// subtrees whose groups are fully transparent. Consecutive meshes with the same texture and clip
// share one command. The buffers are kept between frames, so building allocates nothing once
// they have grown.
class UiDrawList {
 public:
  void Build(const Scene& scene);
  void Clear();

  const std::vector<UiVertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const std::vector<UiDrawCommand>& Commands() const { return commands; }
  const std::vector<UiTextRun>& TextRuns() const { return runs; }
  std::string_view TextOf(const UiTextRun& run) const { return std::string_view(text).substr(run.Offset, run.Length); }

  // Called by graphics while the list is built. A mesh in local space is mapped to pixels and its
  // colours multiplied by `tint` and the state's alpha.
  void AddMesh(const VertexHelper& mesh, const Texture* texture, const UiDrawState& state, Color tint);
  void AddTextRun(std::string_view runText, Vector2 baselinePixels, float pixelSize, Color tint, bool bold,
                  const UiDrawState& state);

 private:
  UiDrawCommand& CommandFor(UiDrawKind kind, const Texture* texture, const UiDrawState& state);

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  std::vector<UiTextRun> runs;
  std::string text;
  std::vector<const Canvas*> canvases;
  VertexHelper scratch;
};

}  // namespace Engine
