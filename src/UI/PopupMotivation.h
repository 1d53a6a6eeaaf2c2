#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Text;
}

namespace UI {

// The one-line encouragement on a popup: each time its object is enabled it shows a random line of
// `messages` (never the one shown last time, when there are two or more) in the text on the same
// object, and pops it in: from 85 % to 108 % and back to 100 % in `animationSeconds` while it
// fades in, on unscaled time.
class PopupMotivation : public Engine::Component {
 public:
  std::vector<std::string> messages;
  bool uppercase = true;
  bool quoteMarks = false;
  bool animate = true;
  float animationSeconds = 0.45f;

  void OnEnable() override;
  void Update() override;
  void PickMessage();
  // Poses the line `t` of the way through its pop (0..1).
  void Animate(float t);

  int LastIndex() const { return lastIndex; }

 private:
  Engine::Text* Label();

  Engine::Text* label = nullptr;
  int lastIndex = -1;
  float startedAt = 0.0f;
};

}  // namespace UI
