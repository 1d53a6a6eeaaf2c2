/*
 * Builds the arena map as coloured triangles. `Update` is only a timer that marks the vertices
 * dirty; `PopulateMesh` reads the arena's snakes and lays the whole mesh down from scratch. Shapes
 * are appended back to front: background, rim, other snakes, then the player's outline and fill.
 * The disc and ring helpers share one vertex helper, so each offsets its indices by the vertices
 * already there.
 */
#include "UI/MinimapView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Gameplay/ArenaBounds.h"
#include "Gameplay/Arena.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::VertexHelper;

constexpr int DiscSegments = 64;
constexpr int OtherDotSegments = 10;
constexpr int PlayerDotSegments = 16;
constexpr float PlayerRimWidth = 1.5f;
constexpr float MinDotScale = 1.0f;
constexpr float MaxDotScale = 1.8f;

// Vertex colours are 8-bit per channel.
Color Quantised(Color c) {
  // Rounds to a step of 1/255 after clamping to 0..1: 0.92 * 255 = 234.6 becomes 235, which is
  // about 0.9216.
  const auto channel = [](float v) { return static_cast<float>(Engine::Mathf::RoundToInt(Engine::Mathf::Clamp01(v) * 255.0f)) / 255.0f; };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Multiplied(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vector2 OnCircle(Vector2 centre, float radius, int step, int segments) {
  const float angle = 2.0f * Engine::Mathf::Pi * static_cast<float>(step) / static_cast<float>(segments);
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A fan: the centre, then segments + 1 rim vertices (the first and last coincide).
void AddDisc(VertexHelper& mesh, Vector2 centre, float radius, Color color, int segments) {
  const Color tint = Quantised(color);
  const std::uint32_t first = mesh.VertexCount();
  mesh.AddVert(centre, tint);
  for (int i = 0; i <= segments; ++i) mesh.AddVert(OnCircle(centre, radius, i, segments), tint);
  // Rim vertex i sits at `first + 1 + i`. With 10 segments the last triangle uses `first`, `first
  // + 10` and `first + 11`, the last of the 12 vertices added.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) mesh.AddTriangle(first, first + i + 1, first + i + 2);
}

// A strip of inner / outer vertex pairs from radius `inner` to `outer`.
void AddRing(VertexHelper& mesh, Vector2 centre, float inner, float outer, Color color, int segments) {
  const Color tint = Quantised(color);
  const std::uint32_t first = mesh.VertexCount();
  for (int i = 0; i <= segments; ++i) {
    mesh.AddVert(OnCircle(centre, inner, i, segments), tint);
    mesh.AddVert(OnCircle(centre, outer, i, segments), tint);
  }
  // Two triangles fill the quad between neighbouring pairs: k is inner, k + 1 outer, k + 2 the
  // next inner, k + 3 the next outer. With 64 segments the last k is `first + 126`, so k + 3
  // reaches the last of the 130 vertices.
  for (std::uint32_t k = first; k < first + 2 * static_cast<std::uint32_t>(segments); k += 2) {
    mesh.AddTriangle(k, k + 1, k + 3);
    mesh.AddTriangle(k, k + 3, k + 2);
  }
}

}  // namespace

MinimapView* MinimapView::Build(Engine::RectTransform& parent, const Gameplay::Arena* arena, float size) {
  Engine::GameObject* object = parent.GetScene().CreateObject("Minimap", &parent.GetGameObject());
  auto* view = object->AddComponent<MinimapView>();
  view->arena = arena;
  view->GetRectTransform().SizeDelta = {size, size};
  return view;
}

void MinimapView::Awake() {
  MeshGraphic::Awake();
  RaycastTarget = false;
}

void MinimapView::Update() {
  refreshTimer -= Engine::Time::UnscaledDeltaTime();
  if (refreshTimer > 0.0f) return;
  // Carrying the overshoot keeps the rate whatever the frame length; after a long stall the
  // schedule starts afresh instead of catching up.
  const float interval = 1.0f / std::max(refreshRate, 1.0f);
  // At 10 rebuilds a second a timer at -0.02 becomes 0.08, while one at -0.5 would still be -0.4
  // and is set to 0.1 instead.
  refreshTimer += interval;
  if (refreshTimer <= 0.0f) refreshTimer = interval;
  SetVerticesDirty();
}

Vector2 MinimapView::MapPoint(Vector2 world, Vector2 centre, float radius) {
  using Gameplay::ArenaBounds;
  // The offset from the arena's centre as a fraction of its half size: halfway to the edge gives
  // 0.5, and anything beyond the edge stops at 1.
  const float nx = Engine::Mathf::Clamp((world.x - ArenaBounds::Center.x) / ArenaBounds::HalfSize, -1.0f, 1.0f);
  const float ny = Engine::Mathf::Clamp((world.y - ArenaBounds::Center.y) / ArenaBounds::HalfSize, -1.0f, 1.0f);
  return {centre.x + nx * radius, centre.y + ny * radius};
}

void MinimapView::PopulateMesh(VertexHelper& mesh) {
  mesh.Clear();
  const Engine::Rect& rect = MeshRect();
  const Vector2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
  const float radius = std::min(rect.width, rect.height) / 2.0f;
  AddDisc(mesh, centre, radius, backgroundColor, DiscSegments);
  AddRing(mesh, centre, radius - borderWidth, radius, borderColor, DiscSegments);
  if (!arena) return;

  // Leaves room for the player's dot inside the rim. At the default size of 130 this is 65 - 2 -
  // 4.5 = 58.5, so a player at the right edge has a dot that just touches the border.
  const float mapRadius = radius - borderWidth - playerDotRadius;
  for (const Gameplay::SnakeActor* snake : arena->Snakes) {
    if (snake == arena->Player) continue;
    const float dot = otherDotRadius * Engine::Mathf::Clamp(snake->Scale, MinDotScale, MaxDotScale);
    AddDisc(mesh, MapPoint(snake->HeadPosition, centre, mapRadius), dot, Multiplied(snake->BaseColor, otherSnakeTint),
            OtherDotSegments);
  }
  if (const Gameplay::SnakeActor* player = arena->Player) {
    const Vector2 at = MapPoint(player->HeadPosition, centre, mapRadius);
    AddDisc(mesh, at, playerDotRadius, playerOutlineColor, PlayerDotSegments);
    Color fill = player->BaseColor;
    fill.a = 1.0f;
    // The smaller fill leaves the outline disc visible as a rim: 4.5 - 1.5 = 3 by default.
    AddDisc(mesh, at, playerDotRadius - PlayerRimWidth, fill, PlayerDotSegments);
  }
}

}  // namespace UI
