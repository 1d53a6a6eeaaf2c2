#pragma once

#include <functional>

#include "Scenes/InterfaceBuilder.h"
#include "Scenes/MainScene.h"

namespace Engine {
class Scene;
}

namespace Core {
class GameFlowController;
}

namespace Audio {
class GameAudio;
}

namespace UI {
class NoInternetPanel;
}

namespace Scenes {

// The playable main scene: the arena, its interface and the flow controller wired to both.
struct GameScene {
  MainScene Arena;
  InterfaceBuilder Interface;
  Core::GameFlowController* Flow = nullptr;
  Audio::GameAudio* Audio = nullptr;
  UI::NoInternetPanel* NoInternet = nullptr;  // checks nothing until it is given a watcher

  static GameScene Build(Engine::Scene& scene);
};

}  // namespace Scenes
