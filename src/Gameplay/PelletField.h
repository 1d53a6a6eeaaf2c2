#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "Gameplay/Pellet.h"

namespace Engine {
class Camera;
class SpriteRenderer;
}  // namespace Engine

namespace Gameplay {

class SnakeActor;

// The arena's food: every pellet lives in a 100 x 100 grid of one-unit cells, is collected by heads
// in four-cell lookups, and is drawn through a pool of sprite views covering only the camera window.
// A pellet is always in exactly one place: a grid cell, in flight to a mouth, or the spare pool.
class PelletField : public Engine::Component {
 public:
  // Builds one pellet view object (a sprite renderer) in the scene.
  using PelletViewFactory = std::function<Engine::SpriteRenderer*(Engine::Scene&)>;

  explicit PelletField(PelletViewFactory pelletPrefab);
  ~PelletField() override;

  static inline PelletField* Instance = nullptr;

  static constexpr int GridSize = 100;
  static constexpr int InitialViews = 500;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void CollectPelletsNear(std::vector<Pellet*>& outFood, Engine::Vector2 position);
  static void RecyclePellet(Pellet* pellet);
  static void DropDeathPellets(const SnakeActor& snake);
  static void DropBoostPellet(const SnakeActor& snake, Engine::Vector2 position);
  static Engine::Rect CameraWorldBounds();
  // Whether a point lies in the snakes' view box, edges included.
  static bool InsideView(Engine::Vector2 point);

  // Sows the initial field food; runs once before the first frame.
  void SowFieldFood();
  void PlacePellet(float x, float y, Pellet* pellet, Pellet::PelletKind kind, Engine::Color colour);
  // Positions every pellet view for this frame.
  void DrawPellets();

  // A copy of one cell's pellets in placement order, for inspection; empty outside the grid.
  std::vector<Pellet*> Cell(int cx, int cy) const;
  const std::vector<Pellet*>& PelletsInFlight() const { return pelletsInFlight; }
  const std::vector<Pellet*>& SpareRemains() const { return spareRemains; }
  const std::vector<Engine::SpriteRenderer*>& PelletViews() const { return pelletViews; }
  // Pellets of a kind that are food: in the grid or in flight (spare objects are not counted).
  int CountPellets(Pellet::PelletKind kind) const;

 private:
  // Pellet objects live in fixed blocks, so that a pointer stays valid and a new Remains does not
  // cost an allocation of its own.
  static constexpr std::size_t StorageBlockSize = 8192;

  Engine::Camera* MainCamera();
  Pellet* NewPellet();
  Engine::SpriteRenderer* NewView();

  // One grid cell: a singly linked list through `Pellet::nextInCell`, oldest first.
  struct CellList {
    Pellet* first = nullptr;
    Pellet* last = nullptr;
  };
  CellList& CellAt(int cx, int cy) { return grid[static_cast<std::size_t>(cy * GridSize + cx)]; }

  PelletViewFactory pelletPrefab;
  std::vector<CellList> grid;
  std::vector<Pellet*> spareRemains;
  std::vector<Pellet*> pelletsInFlight;
  std::vector<Engine::SpriteRenderer*> pelletViews;
  std::vector<std::unique_ptr<Pellet[]>> storageBlocks;
  std::size_t usedInLastBlock = StorageBlockSize;
  Engine::Camera* mainCamera = nullptr;
  bool sown = false;
};

}  // namespace Gameplay
