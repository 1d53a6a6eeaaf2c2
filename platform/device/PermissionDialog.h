#pragma once

#include <deque>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "platform/device/RuntimePermissions.h"

namespace Engine {
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Platform {

// The system's permission dialog, drawn over the game: the question and "Allow" / "Don't allow".
// `Install` makes it the presenter of `permissions`; the dialog answers on the main thread when a
// button is pressed, and one question shows at a time (a second waits its turn).
class PermissionDialog : public Engine::Component {
 public:
  static PermissionDialog* Install(Engine::Scene& scene, RuntimePermissions& permissions);
  // The question the dialog asks for a permission.
  static std::string QuestionFor(const std::string& permission);

  void Ask(const std::string& permission, RuntimePermissions::Answer answer);
  void Answer(bool granted);
  bool IsShowing() const { return showing; }

 private:
  void Build();

  Engine::GameObject* root = nullptr;
  Engine::Text* question = nullptr;
  RuntimePermissions::Answer pending;
  std::deque<std::pair<std::string, RuntimePermissions::Answer>> waiting;
  bool showing = false;
};

}  // namespace Platform
