#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "FakeServiceSdk.h"
#include "ProcessState.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/consent/SimulatedConsentSdk.h"

// The ads manager on a bare scene with the real ad network and consent stand-ins, set to answer at
// once and to fill every request. Engine time moves only when a test says so: `Frame(seconds)`
// advances it and runs one frame; `FramesUntil` runs frames that take no engine time while the
// stand-ins answer on their threads. Every log line is kept, and analytics events reach a fake
// service SDK.
inline Platform::AdNetworkConfig InstantAdNetwork() {
  Platform::AdNetworkConfig config;
  config.latencySeconds = 0;
  config.startSeconds = 0;
  config.closeAfterSeconds = 0;
  config.rewardSeconds = 0.02;
  config.knownAdUnits = {Ads::AdUnitIds::LiveBanner,      Ads::AdUnitIds::LiveInterstitial,       Ads::AdUnitIds::LiveRewarded,
                         Ads::AdUnitIds::LiveAppOpen,     Ads::AdUnitIds::LiveSplashInterstitial, Ads::AdUnitIds::LiveSplashAppOpen,
                         Ads::AdUnitIds::LiveSquareBanner};
  return config;
}

inline Platform::SimulatedConsentSdk::Config InstantConsent(bool required = false) {
  Platform::SimulatedConsentSdk::Config config;
  config.regionRequiresConsent = required;
  config.latencySeconds = 0;
  return config;
}

class AdsRig {
 public:
  explicit AdsRig(Platform::AdNetworkConfig adConfig = InstantAdNetwork(),
                  Platform::SimulatedConsentSdk::Config consentConfig = InstantConsent(),
                  std::shared_ptr<Engine::SettingsStore> devicePreferences = std::make_shared<Engine::SettingsStore>())
      : preferences(std::move(devicePreferences)), network(std::move(adConfig)), consent(preferences, consentConfig) {
    Engine::Log::SetSink([this](Engine::Log::Level, std::string_view line) {
      std::lock_guard lock(linesMutex);
      lines.emplace_back(line);
    });
    Services::FirebaseService::InstallSdk(services);
    Services::FirebaseService::InitializeAsync();
    Engine::MainThreadQueue::Drain();
  }
  ~AdsRig() {
    scene.reset();
    Engine::Log::SetSink(nullptr);
  }

  Ads::AdsManager& Create() {
    manager = scene->CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, consent);
    return *manager;
  }

  void Frame(double seconds = 0.0) {
    Engine::Time::Advance(seconds);
    scene->StartPending();
    scene->UpdateAll();
    scene->FlushDestroyed();
  }

  // Zero-time frames until `done` holds, for at most two seconds of wall time.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < limit) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }

  // Lets the stand-ins' threads deliver whatever they have, then drains it.
  void Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frame();
  }

  bool Ready() { return FramesUntil([this] { return manager->IsSdkReady() && manager->IsRewardedReady(); }); }

  int Count(const std::string& fragment) {
    std::lock_guard lock(linesMutex);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }

  // Events named `name` whose text parameters include every given (name, value) pair.
  int Events(const std::string& name, std::vector<std::pair<std::string, std::string>> having = {}) const {
    return static_cast<int>(std::count_if(services->Events.begin(), services->Events.end(), [&](const FakeServiceSdk::Event& e) {
      if (e.Name != name) return false;
      return std::all_of(having.begin(), having.end(), [&](const auto& wanted) {
        return std::any_of(e.Parameters.begin(), e.Parameters.end(), [&](const Platform::EventParameter& p) {
          const auto* text = std::get_if<std::string>(&p.Value);
          return p.Name == wanted.first && text && *text == wanted.second;
        });
      });
    }));
  }

  // Waits until the stage shows a full-screen advert, then closes it (after its reward if `watch`).
  void CloseShownAdvert(bool watch) {
    Platform::AdStage stage;
    ASSERT_TRUE(FramesUntil([&] {
      network.Snapshot(stage);
      return stage.fullScreen.showing && (!watch || stage.fullScreen.rewardEarned);
    }));
    network.CloseFullScreen();
  }

  std::shared_ptr<FakeServiceSdk> services = std::make_shared<FakeServiceSdk>();
  std::shared_ptr<Engine::SettingsStore> preferences;
  Platform::SimulatedAdNetwork network;
  Platform::SimulatedConsentSdk consent;
  std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();
  Ads::AdsManager* manager = nullptr;

 private:
  std::mutex linesMutex;
  std::vector<std::string> lines;
};
