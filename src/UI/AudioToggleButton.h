#pragma once

#include "engine/core/Component.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
}  // namespace Engine

namespace UI {

// A small button that switches the music or the sound effects on and off; it shows the state by
// its on/off pictures, or, without them, by a slash and a fainter look when off.
class AudioToggleButton : public Engine::Component {
 public:
  enum class Channel { Music = 0, Sound = 1 };

  void Awake() override;
  void OnEnable() override;
  void Toggle();
  void Refresh();
  bool IsOn() const;

  Channel channel = Channel::Music;
  Engine::GameObject* offSlash = nullptr;
  float offAlpha = 0.45f;
  const Engine::Sprite* onSprite = nullptr;
  const Engine::Sprite* offSprite = nullptr;

 private:
  Engine::CanvasGroup* group = nullptr;
  Engine::Image* image = nullptr;
};

}  // namespace UI
