#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace UI {

// The one short-message popup: `Show` puts a message up that fades in, stays and fades out on
// unscaled time (it keeps animating while the game is frozen). A new message replaces the one
// showing and starts again with the fade-in. The toast's object is inactive while nothing shows.
class MessageToast : public Engine::Component {
 public:
  // Builds the toast object "MessageToast" under `parent`: a dark pill centred on it, hidden.
  static MessageToast* Build(Engine::RectTransform& parent, int fontSize = 20);

  void Update() override;

  void Show(std::string_view message);

  Engine::CanvasGroup* group = nullptr;
  Engine::Text* label = nullptr;
  float visibleSeconds = 2.5f;
  float fadeSeconds = 0.25f;

  float TimeLeft() const { return timeLeft; }

 private:
  void ApplyOpacity();

  float timeLeft = 0.0f;
};

}  // namespace UI
