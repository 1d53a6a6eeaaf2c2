#pragma once

#include <array>

#include "engine/core/Component.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace Engine

namespace Ads {

// Draws what the desktop ad network has on screen: the full-screen advert (a house advert for the
// game's skins and themes) with its close button once it may be closed and, for a rewarded
// advert, the countdown to the reward; and the visible banners where the network placed them.
// Taps go back to the network: the close button closes, the advert itself counts as a click.
class AdStageView : public Engine::Component {
 public:
  static AdStageView* Build(Engine::Scene& scene, Platform::SimulatedAdNetwork& network);

  void LateUpdate() override;

 private:
  struct BannerView {
    Engine::GameObject* object = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::Image* background = nullptr;
    Engine::Text* title = nullptr;
    int creative = -1;
    // What it was last placed for: the network's placement and the screen.
    Platform::AdStage::Banner placedFor;
    int screenWidth = -1;
    int screenHeight = -1;
  };

  void ShowFullScreen(const Platform::AdStage::FullScreen& shown);
  void PlaceBanner(BannerView& view, const Platform::AdStage::Banner& banner);

  Platform::SimulatedAdNetwork* network = nullptr;
  Engine::Canvas* canvas = nullptr;
  Platform::AdStage stage;
  Engine::GameObject* fullScreen = nullptr;
  Engine::Image* card = nullptr;
  Engine::Text* title = nullptr;
  Engine::Text* line = nullptr;
  Engine::Text* countdown = nullptr;
  Engine::GameObject* closeButton = nullptr;
  int shownCreative = -1;
  int shownCountdown = -1;
  std::array<BannerView, Platform::AdStage::MaxBanners> banners{};
};

}  // namespace Ads
