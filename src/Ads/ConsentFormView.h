#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace Engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace Engine

namespace Ads {

// The consent form of the desktop consent SDK, drawn while the SDK asks for it: the purposes the
// game asks for in plain words, each with its own switch, and "Accept all", "Reject all" and
// "Confirm choices". The answer goes back to the SDK, which stores it. The card is laid out at
// `CardSize` and scaled down, never up, to fit the safe area less `Margin` on every side, centred
// in it, so a narrow portrait window shows the whole form.
class ConsentFormView : public Engine::Component {
 public:
  static constexpr Engine::Vector2 CardSize{580.0f, 560.0f};
  static constexpr float Margin = 12.0f;

  static ConsentFormView* Build(Engine::Scene& scene, Platform::SimulatedConsentSdk& consent);

  void LateUpdate() override;

 private:
  using Choices = std::array<bool, Platform::SimulatedConsentSdk::PurposeCount>;
  void ShowChoices();
  void FitCard();

  Platform::SimulatedConsentSdk* consent = nullptr;
  Engine::GameObject* form = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::RectTransform* card = nullptr;
  // The screen the card was last fitted to: width, height and the safe area's corners.
  std::array<float, 6> fittedFor{};
  std::array<Engine::Image*, Platform::SimulatedConsentSdk::PurposeCount> switches{};
  std::array<Engine::Text*, Platform::SimulatedConsentSdk::PurposeCount> marks{};
  Choices choices{};
};

}  // namespace Ads
