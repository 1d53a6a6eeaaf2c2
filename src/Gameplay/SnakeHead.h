#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class Transform;
}

namespace Gameplay {

class Pellet;
class SnakeActor;

// The head of a snake: credits eaten pellets and flies them into the mouth, and turns the pupils
// toward where the snake wants to go.
class SnakeHead : public Engine::Component {
 public:
  struct PelletConsumption {
    bool Active = false;
    Pellet* Target = nullptr;
    Engine::Vector2 Start;
    float Progress = 0.0f;
  };

  SnakeActor* owner = nullptr;
  Engine::Transform* headTransform = nullptr;
  Engine::Transform* leftPupil = nullptr;
  Engine::Transform* rightPupil = nullptr;
  float pupilFollowSpeed = 20.0f;

  void Awake() override;
  void ConsumePellets(const std::vector<Pellet*>& foods);
  void AnimateConsumption();
  void ReleaseConsumedPellets();
  void UpdatePupils(float headAngle, float lookAngle);

  const std::vector<PelletConsumption>& Consumptions() const { return consumptions; }

 private:
  PelletConsumption& FreeConsumption();

  std::vector<PelletConsumption> consumptions;
  Engine::Vector3 pupilLeftRestPosition;
  Engine::Vector3 pupilRightRestPosition;
  bool pupilPositionsCached = false;
};

}  // namespace Gameplay
