/*
 * Keeps the arena's food moving between a grid of cells, the mouths of snakes and a pool for
 * reuse. PlacePellet is the one way into a cell and CollectPelletsNear the one way out; after that
 * a pellet waits in pelletsInFlight until RecyclePellet relocates or pools it. Drops and recycling
 * reach the field through Instance, so they do nothing while it is null. LateUpdate redraws from
 * the cells and the in-flight list, so a pellet carries no link to its view.
 */
#include "Gameplay/PelletField.h"

#include <algorithm>
#include <cmath>

#include "Core/ArenaBounds.h"
#include "Gameplay/SnakeActor.h"
#include "Utilities/ColorHsb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay {
namespace {

using Kind = Pellet::PelletKind;

constexpr int CellCount = PelletField::GridSize * PelletField::GridSize;
constexpr std::size_t InFlightReserve = 1024;
constexpr std::size_t SpareReserve = 4096;

// Clamping to 1..99 before flooring gives cell indices 1 to 99, so PlacePellet can index the grid
// without a range check of its own.
constexpr float PlacementMin = 1.0f;
constexpr float PlacementMax = 99.0f;
constexpr float FieldScaleMin = 0.25f;
constexpr float FieldScaleMax = 0.45f;
constexpr float RemainsScaleMin = 0.5f;
constexpr float RemainsScaleMax = 0.66f;

constexpr float FieldFoodChance = 0.555f;
constexpr float FieldOffsetMax = 0.99f;

// Squared reach of a head: about 0.84 units, the same for every snake size.
constexpr float CollectRadiusSquared = 0.7f;

constexpr int RelocationTries = 1000;
constexpr float RelocationMargin = 1.0f;

constexpr int DeathPelletsPerSample = 4;
constexpr float DeathScatter = 0.005f;
constexpr float BoostDropLimit = 99.99f;

constexpr Engine::Vector3 ViewParkPosition{0.0f, 250.0f, 0.0f};

// The near box is the body's bounds widened by 1.5 units, so a snake just outside the view passes
// too.
bool NearBoxMeetsView(const SnakeActor& snake) {
  return snake.NearMaxX >= SnakeActor::ViewMinX && snake.NearMinX <= SnakeActor::ViewMaxX &&
         snake.NearMaxY >= SnakeActor::ViewMinY && snake.NearMinY <= SnakeActor::ViewMaxY;
}

// The two grid lines nearest to a coordinate: the one it lies on and the neighbour on its nearer
// side, clamped into the grid. `last` < `first` when both fall outside.
struct CellSpan {
  int first;
  int last;
};

// The grid line a coordinate falls on. Coordinates far outside the arena are brought into
// [-1, GridSize + 1] first, so the conversion cannot overflow; NaN falls outside the grid, at -1.
int GridLine(float coordinate) {
  if (std::isnan(coordinate)) return -1;
  return Engine::Mathf::FloorToInt(std::clamp(coordinate, -1.0f, static_cast<float>(PelletField::GridSize + 1)));
}

CellSpan NearestTwo(float coordinate) {
  if (std::isnan(coordinate)) return {0, -1};
  coordinate = std::clamp(coordinate, -1.0f, static_cast<float>(PelletField::GridSize + 1));
  const int whole = Engine::Mathf::FloorToInt(coordinate);
  const float fraction = coordinate - static_cast<float>(whole);
  // 5.3 lies in the lower half of cell 5 and gives 4 and 5; 5.7 gives 5 and 6. At the border one
  // cell is left: 0.2 gives 0 to 0. A coordinate clamped to -1 gives 0 to -1, which is empty.
  const int low = fraction < 0.5f ? whole - 1 : whole;
  return {std::max(low, 0), std::min(low + 1, PelletField::GridSize - 1)};
}

// A placement coordinate inside the sown area; NaN, which no clamp removes, goes to its low edge.
float PlacementCoordinate(float v) { return std::isnan(v) ? PlacementMin : std::clamp(v, PlacementMin, PlacementMax); }

// A plain skin sheds a random mix of its two colours.
Engine::Color PlainBlend(const SnakeActor& snake) {
  return Engine::Color::Lerp(snake.BaseColor, snake.AccentColor, Engine::Random::Value());
}

}  // namespace

PelletField::PelletField(PelletViewFactory prefab) : pelletPrefab(std::move(prefab)), grid(CellCount) {
  pelletsInFlight.reserve(InFlightReserve);
  spareRemains.reserve(SpareReserve);
  pelletViews.reserve(InitialViews);
}

PelletField::~PelletField() {
  // Tested first, so that destroying an old field does not unregister a newer one.
  if (Instance == this) Instance = nullptr;
}

void PelletField::Awake() {
  Instance = this;
  if (pelletPrefab) {
    for (int i = 0; i < InitialViews; ++i) pelletViews.push_back(NewView());
  }
}

void PelletField::Start() { SowFieldFood(); }

void PelletField::LateUpdate() { DrawPellets(); }

void PelletField::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

Pellet* PelletField::NewPellet() {
  // usedInLastBlock starts out equal to the block size, so the first call takes this branch and
  // storageBlocks.back() has a block to hand out from.
  if (usedInLastBlock == StorageBlockSize) {
    storageBlocks.push_back(std::make_unique<Pellet[]>(StorageBlockSize));
    usedInLastBlock = 0;
  }
  return &storageBlocks.back()[usedInLastBlock++];
}

Engine::SpriteRenderer* PelletField::NewView() {
  Engine::SpriteRenderer* view = pelletPrefab(GetScene());
  view->GetTransform().SetPosition(ViewParkPosition);
  return view;
}

Engine::Camera* PelletField::MainCamera() {
  if (!mainCamera) mainCamera = GetScene().MainCamera();
  return mainCamera;
}

// Fills in a pellet and appends it to the cell under its position. A null pellet means new food,
// taken from the spare pool first and from block storage when that is empty. A pellet passed in
// must already be out of its cell, since its link is overwritten here.
void PelletField::PlacePellet(float x, float y, Pellet* pellet, Pellet::PelletKind kind, Engine::Color colour) {
  x = PlacementCoordinate(x);
  y = PlacementCoordinate(y);
  if (!pellet) {
    if (spareRemains.empty()) {
      pellet = NewPellet();
    } else {
      pellet = spareRemains.back();
      spareRemains.pop_back();
    }
  }
  pellet->Kind = kind;
  pellet->Position = {x, y};
  pellet->Tint = colour;
  const float size = kind == Kind::Field ? Engine::Random::Range(FieldScaleMin, FieldScaleMax)
                                         : Engine::Random::Range(RemainsScaleMin, RemainsScaleMax);
  pellet->Scale = {size, size};
  const int cx = static_cast<int>(std::floor(x));
  const int cy = static_cast<int>(std::floor(y));
  CellList& cell = CellAt(cx, cy);
  // The new pellet ends the list, so its link must be null. Appending through last needs no walk
  // and keeps the cell in placement order.
  pellet->nextInCell = nullptr;
  if (cell.last) {
    cell.last->nextInCell = pellet;
  } else {
    cell.first = pellet;
  }
  cell.last = pellet;
}

std::vector<Pellet*> PelletField::Cell(int cx, int cy) const {
  std::vector<Pellet*> pellets;
  if (cx < 0 || cy < 0 || cx >= GridSize || cy >= GridSize) return pellets;
  for (Pellet* p = grid[static_cast<std::size_t>(cy * GridSize + cx)].first; p; p = p->nextInCell) pellets.push_back(p);
  return pellets;
}

void PelletField::SowFieldFood() {
  if (sown) return;
  sown = true;
  for (int i = 0; i < GridSize; ++i) {
    for (int j = 0; j < GridSize; ++j) {
      if (Engine::Random::Value() > FieldFoodChance) continue;
      // One offset for both axes: the field food sits on each cell's diagonal.
      const float offset = Engine::Random::Range(0.0f, FieldOffsetMax);
      const float hue = Engine::Random::Range(0.0f, 1.0f);
      const float saturation = Engine::Random::Range(0.7f, 1.0f);
      const float value = Engine::Random::Range(0.9f, 1.0f);
      const Engine::Color colour = Utilities::ColorHsb(hue, saturation, value).ToColor();
      // The clamp in PlacePellet moves food from row or column 0 inward: cell (0, 5) with offset
      // 0.4 asks for (0.4, 5.4) and ends at (1, 5.4), in column 1.
      PlacePellet(static_cast<float>(i) + offset, static_cast<float>(j) + offset, nullptr, Kind::Field, colour);
    }
  }
}

// Takes the pellets in reach out of the grid and appends them to outFood, which is not cleared.
// The field still owns the objects; until one is handed to RecyclePellet it stays in flight and is
// drawn at its Position.
void PelletField::CollectPelletsNear(std::vector<Pellet*>& outFood, Engine::Vector2 position) {
  const CellSpan rows = NearestTwo(position.y);
  const CellSpan columns = NearestTwo(position.x);
  for (int cy = rows.first; cy <= rows.last; ++cy) {
    for (int cx = columns.first; cx <= columns.last; ++cx) {
      CellList& cell = CellAt(cx, cy);
      // Unlinks the pellets in reach; the ones left behind keep their order.
      Pellet* previous = nullptr;
      for (Pellet* pellet = cell.first; pellet;) {
        // Read before unlinking, because a collected pellet has its link cleared.
        Pellet* next = pellet->nextInCell;
        if (Engine::Vector2::SqrDistance(pellet->Position, position) < CollectRadiusSquared) {
          (previous ? previous->nextInCell : cell.first) = next;
          // When the tail goes, the pellet before it becomes the tail, or null if the cell is now
          // empty, which is how PlacePellet recognises an empty cell.
          if (cell.last == pellet) cell.last = previous;
          pellet->nextInCell = nullptr;
          outFood.push_back(pellet);
          pelletsInFlight.push_back(pellet);
        } else {
          previous = pellet;
        }
        pellet = next;
      }
    }
  }
}

// Ends a pellet's flight. Call it once per collected pellet: the pool is not checked for
// duplicates, so a second call would file the same remains twice.
void PelletField::RecyclePellet(Pellet* pellet) {
  PelletField* field = Instance;
  if (!field || !pellet) return;
  auto& inFlight = field->pelletsInFlight;
  if (auto found = std::find(inFlight.begin(), inFlight.end(), pellet); found != inFlight.end()) inFlight.erase(found);
  if (pellet->Kind == Kind::Remains) {
    field->spareRemains.push_back(pellet);
    return;
  }
  // Random spots are drawn until one falls outside the snakes' view box, so relocated food does
  // not pop up in sight.
  for (int attempt = 0; attempt < RelocationTries; ++attempt) {
    const Engine::Vector2 spot = Core::ArenaBounds::RandomPoint(RelocationMargin);
    if (!InsideView(spot)) {
      field->PlacePellet(spot.x, spot.y, pellet, Kind::Field, pellet->Tint);
      return;
    }
  }
}

void PelletField::DropDeathPellets(const SnakeActor& snake) {
  PelletField* field = Instance;
  // Relies on the body path and near box from the snake's last RenderBody, so it must run while
  // they still describe the dead body.
  if (!field || snake.BodyPathCount <= 0 || !NearBoxMeetsView(snake)) return;
  // Four per sample, plus one past each threshold: a score of 6000 gives 4 + 1 + 1 = 6, and above
  // 10000 it is 7.
  const int perSample = DeathPelletsPerSample + (snake.Score > 3000 ? 1 : 0) + (snake.Score > 5000 ? 1 : 0) +
                        (snake.Score > 10000 ? 1 : 0);
  const std::size_t patternCount = snake.PatternColors.size();
  for (int i = 0; i < snake.BodyPathCount; ++i) {
    // One colour is shared by all pellets of a sample. A pattern repeats along the body by index:
    // with 3 colours, sample 4 takes colour 1.
    const Engine::Color colour = patternCount == 0
                                     ? PlainBlend(snake)
                                     : snake.PatternColors[static_cast<std::size_t>(i) % patternCount];
    const Engine::Vector2 sample = snake.BodyPath[static_cast<std::size_t>(i)];
    for (int k = 0; k < perSample; ++k) {
      const float x = sample.x + Engine::Random::Range(-DeathScatter, DeathScatter);
      const float y = sample.y + Engine::Random::Range(-DeathScatter, DeathScatter);
      field->PlacePellet(x, y, nullptr, Kind::Remains, colour);
    }
  }
}

void PelletField::DropBoostPellet(const SnakeActor& snake, Engine::Vector2 position) {
  PelletField* field = Instance;
  if (!field || position.x >= BoostDropLimit || position.y >= BoostDropLimit) return;
  const Engine::Color colour = snake.PatternColors.empty() ? PlainBlend(snake) : snake.LastPatternColor;
  field->PlacePellet(position.x, position.y, nullptr, Kind::Remains, colour);
}

bool PelletField::InsideView(Engine::Vector2 point) {
  return point.x >= SnakeActor::ViewMinX && point.x <= SnakeActor::ViewMaxX && point.y >= SnakeActor::ViewMinY &&
         point.y <= SnakeActor::ViewMaxY;
}

Engine::Rect PelletField::CameraWorldBounds() {
  Engine::Camera* camera = Instance ? Instance->MainCamera() : nullptr;
  if (!camera) return {};
  const Engine::Vector3 centre = camera->Position();
  // OrthographicSize is half the view height: 5 with an aspect of 1.6 gives a window 16 wide and
  // 10 high around the camera.
  const float halfHeight = camera->OrthographicSize;
  const float halfWidth = halfHeight * camera->Aspect();
  return {centre.x - halfWidth, centre.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

// Deals views out afresh each frame from the front of the pool, so a view has no lasting tie to a
// pellet and its position, scale and tint must all be set again.
void PelletField::DrawPellets() {
  std::size_t used = 0;
  auto show = [&](const Pellet& pellet) {
    if (used == pelletViews.size()) {
      if (!pelletPrefab) return;
      pelletViews.push_back(NewView());
    }
    Engine::SpriteRenderer* view = pelletViews[used++];
    Engine::Transform& transform = view->GetTransform();
    transform.SetPosition({pellet.Position.x, pellet.Position.y, 0.0f});
    transform.SetLocalScale({pellet.Scale.x, pellet.Scale.y, 0.0f});
    view->Tint = pellet.Tint;
  };
  if (MainCamera()) {
    const Engine::Rect window = CameraWorldBounds();
    const int columnBegin = std::clamp(GridLine(window.x), 0, GridSize);
    // One past the last cell, for the half-open loops: a right edge at 20.4 falls in column 20 and
    // gives 21. A window wholly outside the grid gives equal ends and no passes.
    const int columnEnd = std::clamp(GridLine(window.x + window.width) + 1, 0, GridSize);
    const int rowBegin = std::clamp(GridLine(window.y), 0, GridSize);
    const int rowEnd = std::clamp(GridLine(window.y + window.height) + 1, 0, GridSize);
    for (int cy = rowBegin; cy < rowEnd; ++cy) {
      for (int cx = columnBegin; cx < columnEnd; ++cx) {
        for (const Pellet* pellet = CellAt(cx, cy).first; pellet; pellet = pellet->nextInCell) show(*pellet);
      }
    }
  }
  // Collected pellets have left their cells, so without this pass food on its way to a mouth would
  // vanish.
  for (const Pellet* pellet : pelletsInFlight) show(*pellet);
  // Views used last frame but not this one would otherwise stay at their old places.
  for (std::size_t i = used; i < pelletViews.size(); ++i) pelletViews[i]->GetTransform().SetPosition(ViewParkPosition);
}

// Visits all 10,000 cells, so it costs far more than a cell lookup.
int PelletField::CountPellets(Pellet::PelletKind kind) const {
  auto ofKind = [kind](const Pellet* pellet) { return pellet->Kind == kind; };
  std::ptrdiff_t count = std::count_if(pelletsInFlight.begin(), pelletsInFlight.end(), ofKind);
  for (const CellList& cell : grid) {
    for (const Pellet* pellet = cell.first; pellet; pellet = pellet->nextInCell) count += ofKind(pellet) ? 1 : 0;
  }
  return static_cast<int>(count);
}

}  // namespace Gameplay
