/*
 * Collects a frame's UI into shared vertex, index, run and text buffers, with commands that name
 * ranges of them. Building walks each root canvas and hands every visible graphic its pixel-space
 * state; the graphic can then call back to add meshes or text runs. Both kinds of addition first
 * ask for a command, which either extends the last one or opens a new one at the buffers' current
 * ends.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/CanvasWalker.h"

namespace Engine {
namespace {

bool SameClip(const UiDrawCommand& command, const UiDrawState& state) {
  if (command.HasClip != state.HasClip) return false;
  if (!state.HasClip) return true;
  const Rect& a = command.Clip;
  const Rect& b = state.Clip;
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Color Multiply(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

}  // namespace

void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  runs.clear();
  text.clear();
}

void UiDrawList::Build(const Scene& scene) {
  Clear();
  CanvasWalker::RootCanvases(scene, canvases);
  for (const Canvas* canvas : canvases) {
    const Affine2 toPixels = canvas->CanvasToScreenMap();
    const float k = canvas->ScaleFactor();
    CanvasWalker::Walk(*canvas, [&](Graphic& graphic, const UiNode& node) {
      if (node.Group.Alpha <= 0.0f) return;
      UiDrawState state;
      state.LocalRect = node.LocalRect;
      state.LocalToPixels = toPixels * node.LocalToCanvas;
      state.Alpha = node.Group.Alpha;
      state.HasClip = node.HasClip;
      if (node.HasClip) {
        // Only the low corner is mapped and the size is scaled by k, which relies on the canvas
        // map being an unrotated, uniform scale.
        const Vector2 low = toPixels.Map({node.Clip.x, node.Clip.y});
        state.Clip = {low.x, low.y, node.Clip.width * k, node.Clip.height * k};
      }
      graphic.AddToDrawList(*this, state, scratch);
    });
  }
}

// Call this before appending, since a new command takes its start from the buffer sizes. Only the
// last command can be extended, to preserve drawing order: textures A, B, A give three commands.
// The reference holds until the next command is added.
UiDrawCommand& UiDrawList::CommandFor(UiDrawKind kind, const Texture* texture, const UiDrawState& state) {
  if (!commands.empty()) {
    UiDrawCommand& last = commands.back();
    if (last.Kind == kind && (kind == UiDrawKind::Text || last.TextureSource == texture) && SameClip(last, state)) {
      return last;
    }
  }
  UiDrawCommand& command = commands.emplace_back();
  command.Kind = kind;
  command.TextureSource = kind == UiDrawKind::Mesh ? texture : nullptr;
  command.FirstIndex = static_cast<std::uint32_t>(indices.size());
  command.FirstRun = static_cast<std::uint32_t>(runs.size());
  command.HasClip = state.HasClip;
  command.Clip = state.Clip;
  return command;
}

void UiDrawList::AddMesh(const VertexHelper& mesh, const Texture* texture, const UiDrawState& state, Color tint) {
  // Leaving before a command is requested keeps an empty mesh from splitting a batch.
  if (mesh.Indices().empty()) return;
  UiDrawCommand& command = CommandFor(UiDrawKind::Mesh, texture, state);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const UiVertex& v : mesh.Vertices()) {
    vertices.push_back({state.LocalToPixels.Map(v.Position), Multiply(v.Tint, tint, state.Alpha), v.Uv});
  }
  // Mesh indices start at 0; with 4 vertices already stored, 0, 1, 2 become 4, 5, 6.
  for (std::uint32_t index : mesh.Indices()) indices.push_back(base + index);
  command.IndexCount += static_cast<std::uint32_t>(mesh.Indices().size());
}

void UiDrawList::AddTextRun(std::string_view runText, Vector2 baselinePixels, float pixelSize, Color tint, bool bold,
                            const UiDrawState& state) {
  if (runText.empty() || pixelSize <= 0.0f) return;
  UiDrawCommand& command = CommandFor(UiDrawKind::Text, nullptr, state);
  // The offset is the text size before appending, so the run must be recorded first.
  runs.push_back({text.size(), runText.size(), baselinePixels, pixelSize, Multiply(tint, Color::White(), state.Alpha), bold});
  text.append(runText);
  ++command.RunCount;
}

}  // namespace Engine
