#pragma once

#include <array>

#include "engine/core/Component.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace Engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace Engine

namespace Ads {

// The consent form of the desktop consent SDK, drawn while the SDK asks for it: the purposes the
// game asks for in plain words, each with its own switch, and "Accept all", "Reject all" and
// "Confirm choices". The answer goes back to the SDK, which stores it.
class ConsentFormView : public Engine::Component {
 public:
  static ConsentFormView* Build(Engine::Scene& scene, Platform::SimulatedConsentSdk& consent);

  void LateUpdate() override;

 private:
  using Choices = std::array<bool, Platform::SimulatedConsentSdk::PurposeCount>;
  void ShowChoices();

  Platform::SimulatedConsentSdk* consent = nullptr;
  Engine::GameObject* form = nullptr;
  std::array<Engine::Image*, Platform::SimulatedConsentSdk::PurposeCount> switches{};
  std::array<Engine::Text*, Platform::SimulatedConsentSdk::PurposeCount> marks{};
  Choices choices{};
};

}  // namespace Ads
