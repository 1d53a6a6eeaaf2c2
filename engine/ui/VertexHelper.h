#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {

// One corner of UI geometry. `Uv` is normalised over the whole texture with v = 0 at the top row
// (texture rows run from the top), as SDL_RenderGeometry takes it.
struct UiVertex {
  Vector2 Position;
  Color Tint;
  Vector2 Uv;
};

// The triangles a graphic is made of, in its local space: vertices with colour and texture
// coordinates, and triangles as index triples into them. Kept and cleared between uses so that
// rebuilding allocates nothing once it has grown.
class VertexHelper {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices.size()); }
  void AddVert(Vector2 position, Color tint, Vector2 uv = {}) { vertices.push_back({position, tint, uv}); }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // A rectangle as two triangles; `uvLow` belongs to its lower-left corner, `uvHigh` to its upper right.
  void AddRect(const Rect& rect, Color tint, Vector2 uvLow, Vector2 uvHigh);

  const std::vector<UiVertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }

 private:
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace Engine
