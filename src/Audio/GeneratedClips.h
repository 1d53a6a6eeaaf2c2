#pragma once

#include "engine/core/Component.h"

namespace Art {
class SoundLibrary;
}

namespace Engine {
class Scene;
}

namespace Gameplay {
class Arena;
}

namespace Audio {

class GameAudio;

// Gives every clip of the library to the audio.
void UseGeneratedClips(GameAudio& audio, const Art::SoundLibrary& sounds);

// Hands the generated sounds to the game's audio as soon as they are ready (they are made in the
// background at start-up), then switches itself off.
class GeneratedClips : public Engine::Component {
 public:
  // The scene's audio, following the arena's player: a "GameAudio" object that gets the generated
  // sounds once they are made (the work starts now, in the background).
  static GameAudio* Install(Engine::Scene& scene, const Gameplay::Arena& arena);

  void Update() override;

  GameAudio* audio = nullptr;
};

}  // namespace Audio
