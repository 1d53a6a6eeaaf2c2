/*
 * Assembles the desktop advertising from layered settings and connects it to the rest of the game.
 * Start reads the services file, lays the command line flags over it and applies offline mode
 * last, then creates the object that owns the network and the consent SDK. The views and the
 * manager are built on references to those two members. Other services reach the manager through
 * static hooks, which the destructor clears again.
 */
#include "Ads/DesktopAds.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "Ads/AdStageView.h"
#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "Ads/ConsentFormView.h"
#include "Services/FirebaseService.h"
#include "Services/PlayGamesService.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/WindowState.h"
#include "engine/render/Screen.h"

namespace Ads {
namespace {

// The "ads" member of "<data folder>/services.json"; an empty object when there is none.
nlohmann::json ServicesFileAds(const std::filesystem::path& folder) {
  std::ifstream file(folder / "services.json");
  if (!file) return nlohmann::json::object();
  // Exceptions are switched off here, so malformed text comes back as a discarded value for the
  // next check to catch.
  const nlohmann::json services = nlohmann::json::parse(file, nullptr, false);
  if (services.is_discarded() || !services.is_object()) {
    Engine::Log::Warning("[Ads] services.json is not a JSON object; the ad network keeps its defaults");
    return nlohmann::json::object();
  }
  const auto ads = services.find("ads");
  // An "ads" member that is not an object counts as absent, without a warning.
  return ads != services.end() && ads->is_object() ? *ads : nlohmann::json::object();
}

}  // namespace

// `consent` takes the member `preferences`, not the moved-from `store`. This relies on
// `preferences` being declared before `consent` in the class, since members are initialised in
// that order.
DesktopAds::DesktopAds(std::shared_ptr<Engine::SettingsStore> store, Platform::AdNetworkConfig adConfig,
                       Platform::SimulatedConsentSdk::Config consentConfig)
    : preferences(std::move(store)), network(std::move(adConfig)), consent(preferences, consentConfig) {}

DesktopAds::~DesktopAds() {
  // The subscription holds the address of `network`, so it has to end before the members are
  // destroyed. The hooks below are static and would otherwise outlive this object.
  Engine::WindowState::Unsubscribe(windowSubscription);
  UI::OrientationController::BannerSpaceSource = nullptr;
  Services::FirebaseService::ReadDevicePreference = nullptr;
  Services::FirebaseService::AppLeavesForPermission = nullptr;
  Services::PlayGamesService::AppLeavesForService = nullptr;
}

std::unique_ptr<DesktopAds> DesktopAds::Start(Engine::Scene& scene, const Settings& settings,
                                              std::function<bool()> isInternetReachable, std::string& error) {
  Platform::AdNetworkConfig adConfig;
  // A screen with twice the baseline dots per inch gives a device scale of 2.
  adConfig.deviceScale = Engine::Screen::Dpi() / UI::OrientationController::BaselineDpi;
  adConfig.knownAdUnits = {AdUnitIds::LiveBanner,  AdUnitIds::LiveInterstitial,       AdUnitIds::LiveRewarded,
                           AdUnitIds::LiveAppOpen, AdUnitIds::LiveSplashInterstitial, AdUnitIds::LiveSplashAppOpen,
                           AdUnitIds::LiveSquareBanner};
  nlohmann::json fileSettings = ServicesFileAds(settings.dataFolder);
  Platform::SimulatedConsentSdk::Config consentConfig;
  // This member configures the consent SDK, so it is removed before the rest goes to the ad
  // network's settings. A value that is not a boolean is removed too and leaves the default.
  if (const auto required = fileSettings.find("consent_required"); required != fileSettings.end()) {
    if (required->is_boolean()) consentConfig.regionRequiresConsent = required->get<bool>();
    fileSettings.erase(required);
  }
  std::string fileError;
  // A bad setting in the file only causes a warning and the start goes on, while a bad flag below
  // refuses the start.
  adConfig.ApplyJson(fileSettings, fileError);
  if (!fileError.empty()) Engine::Log::Warning("[Ads] services.json: " + fileError);
  if (!settings.adsFlag.empty() && !adConfig.ApplyFlag(settings.adsFlag, error)) return nullptr;
  if (!settings.consentFlag.empty() && !consentConfig.ApplyFlag(settings.consentFlag)) {
    error = "bad consent setting '" + settings.consentFlag + "'";
    return nullptr;
  }
  // Comes after the file and the flags, so offline mode overrides a failure setting from either.
  if (settings.offline) {
    adConfig.failure = Platform::AdNetworkConfig::Failure::Network;
    consentConfig.failUpdates = true;
  }

  auto preferences = std::make_shared<Engine::SettingsStore>(settings.dataFolder / "platform_prefs.json");
  // The constructor is private, so std::make_unique cannot call it. The object has to exist on the
  // heap before the views and the manager take references to its members; returning the unique_ptr
  // does not move them.
  std::unique_ptr<DesktopAds> ads(new DesktopAds(preferences, std::move(adConfig), consentConfig));
  // The lambda shares ownership of the store, so the store lives at least as long as this hook is
  // set.
  Services::FirebaseService::ReadDevicePreference = [preferences](const std::string& key) { return preferences->GetString(key); };
  // The form and the stage are drawn in whichever scene runs; they go along with the manager.
  scene.KeepAcrossSceneChange(ConsentFormView::Build(scene, ads->consent)->GetGameObject());
  scene.KeepAcrossSceneChange(AdStageView::Build(scene, ads->network)->GetGameObject());
  Engine::GameObject* object = scene.CreateObject("Ads");
  scene.KeepAcrossSceneChange(*object);
  ads->manager = object->AddComponent<AdsManager>(ads->network, ads->consent);
  ads->manager->IsInternetReachable = std::move(isInternetReachable);
  UI::OrientationController::BannerSpaceSource = [] { return AdsManager::BannerSpaceNeeded(); };
  // Leaving for the permission dialog or the game service's screens earns no app-open advert.
  Services::FirebaseService::AppLeavesForPermission = [] { AdsManager::SuppressAppOpenOnReturn(); };
  Services::PlayGamesService::AppLeavesForService = [] { AdsManager::SuppressAppOpenOnReturn(); };
  // Captures the network's address rather than `ads`, which is a local about to be returned.
  Platform::SimulatedAdNetwork* network = &ads->network;
  ads->windowSubscription = Engine::WindowState::Subscribe(
      [network] { network->WindowFocusChanged(Engine::WindowState::HasFocus(), Engine::WindowState::IsMinimised()); });
  return ads;
}

}  // namespace Ads
