#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Ads/LoadingAdverts.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace Engine {
class Scene;
class SettingsStore;
}  // namespace Engine

namespace Ads {

class AdsManager;

// The advertising of the desktop game: the simulated ad network and consent SDK, configured from
// the services file's "ads" member and the command line, the ads manager on its "Ads" object, and
// the views that draw the network's adverts and the consent form. Started by the loading sequence;
// the manager and the views are kept across scene changes, so the main scene runs on the same
// manager. The consent answer lives in the device's default preferences,
// "<data folder>/platform_prefs.json". The window minimised, or without focus for a while, is the
// app in the background. Must outlive every scene it runs in.
class DesktopAds {
 public:
  struct Settings {
    std::filesystem::path dataFolder;
    std::string adsFlag;      // "fill=0.8,latency=0.5,failure=network,..."
    std::string consentFlag;  // "required=0,latency=0.5,fail=1"
    bool offline = false;     // every request fails as without a network
  };

  // Null, with `error` set, when a setting is refused.
  static std::unique_ptr<DesktopAds> Start(Engine::Scene& scene, const Settings& settings,
                                           std::function<bool()> isInternetReachable, std::string& error);
  ~DesktopAds();

  AdsManager& Manager() const { return *manager; }
  // What the loading sequence asks of the manager.
  Core::LaunchAdverts& Launch() { return launch; }

 private:
  DesktopAds(std::shared_ptr<Engine::SettingsStore> preferences, Platform::AdNetworkConfig adConfig,
             Platform::SimulatedConsentSdk::Config consentConfig);

  std::shared_ptr<Engine::SettingsStore> preferences;
  Platform::SimulatedAdNetwork network;
  Platform::SimulatedConsentSdk consent;
  AdsManager* manager = nullptr;
  LoadingAdverts launch;
  int windowSubscription = 0;  // the window's focus decides when the app counts as gone
};

}  // namespace Ads
