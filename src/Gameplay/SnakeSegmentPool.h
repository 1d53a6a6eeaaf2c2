#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class Sprite;
}

namespace Gameplay {

class SnakeSegment;

// The one pool of body segments shared by every snake. Snakes acquire segments while drawing, the
// pool places them all in one pass, and segments not handed out this frame wait parked above the
// arena. Nothing is freed during play. It also watches for slow frames and switches the drop
// shadows off for good when the game keeps running slowly.
class SnakeSegmentPool : public Engine::Component {
 public:
  // Builds one segment object with its body renderer in the scene.
  using SegmentFactory = std::function<SnakeSegment*(Engine::Scene&)>;

  // `plainSprite` is the body sprite the template's segments show. Shadows need the remote switch,
  // enough device memory and `sceneAllowsShadows` (off where a scene draws without them).
  SnakeSegmentPool(SegmentFactory segmentTemplate, const Engine::Sprite* plainSprite, bool sceneAllowsShadows);

  static constexpr const char* KeySnakeShadows = "snake_shadows";

  static constexpr const char* ShadowResource = "T_FX_SnakeShadow";
  static constexpr int ShadowSortingOrder = 120;
  static constexpr Engine::Color ShadowColor{0.03f, 0.02f, 0.08f, 0.42f};
  static constexpr Engine::Vector2 ShadowOffset{0.2f, -0.34f};
  static constexpr Engine::Vector3 ParkPosition{0.0f, 125.0f, 0.0f};
  static constexpr int InitialSegments = 500;

  void Awake() override;

  void BeginFrame();
  SnakeSegment* Acquire();
  void ApplyPositions();
  void SetShadows(bool on);

  bool ShadowsOn() const { return shadowsOn; }
  int HandedOut() const { return nextFree; }
  const std::vector<SnakeSegment*>& Segments() const { return segments; }
  // The body sprite of the template segment: plain segments show it.
  const Engine::Sprite* PlainSprite() const { return plainSprite; }

 private:
  SnakeSegment* NewSegment();
  void WatchSlowFrames();

  SegmentFactory segmentTemplate;
  bool sceneAllowsShadows;
  std::vector<SnakeSegment*> segments;
  int nextFree = 0;
  const Engine::Sprite* shadowSprite = nullptr;
  const Engine::Sprite* plainSprite = nullptr;
  float bodyWidth = 1.0f;
  float shadowScale = 1.0f;
  bool shadowsOn = false;
  float slowSeconds = 0.0f;
  float playingSince = -1.0f;
};

}  // namespace Gameplay
