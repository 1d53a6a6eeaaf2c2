#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Gameplay/PelletTrail.h"
#include "Gameplay/SteeringIntent.h"
#include "engine/render/Sprite.h"

namespace Gameplay {

class SnakeActor;

// The running arena: its snakes, the player's and the page preview's, the harvest trails, the
// steering intents of the snakes the controls steer, and the art the skins draw from. The match
// director owns and changes it; the AI, the HUD, the controls and the skin catalog read it. The
// arena's bounds are `ArenaBounds`; the view box is `SnakeActor`'s.
class Arena {
 public:
  std::vector<SnakeActor*> Snakes;
  SnakeActor* Player = nullptr;
  SnakeActor* PreviewSnake = nullptr;
  // Live harvest trails, oldest first.
  std::vector<PelletTrail*> Trails;

  // What the controls ask of the player's snake and of the page preview's.
  SteeringIntent PlayerSteering;
  SteeringIntent PreviewSteering;

  // Body patterns by number (1 is the first) and flags by name.
  std::vector<const Engine::Sprite*> BodySkins;
  std::vector<const Engine::Sprite*> FlagSprites;
  std::vector<std::string> FlagNames;

  const Engine::Sprite* FindBodySprite(int number) const;
  const Engine::Sprite* FindFlagSprite(std::string_view flagName) const;
  // Whether the snake's near box overlaps the view box.
  static bool IsOnScreen(const SnakeActor& snake);
};

}  // namespace Gameplay
