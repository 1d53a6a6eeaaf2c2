#pragma once

#include "Ads/AdsManager.h"
#include "Core/BotNameRegistry.h"
#include "Core/GameFlowController.h"
#include "Gameplay/ArenaTuning.h"
#include "Services/AppLinks.h"
#include "Services/FirebaseService.h"
#include "Services/PlayGamesService.h"
#include "platform/device/DeviceProfile.h"
#include "UI/OrientationController.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

// Puts every process-wide value back at its start-up state (the engine's clocks, seeded generators,
// input, an in-memory settings store and screen; the game session; the platform hooks: orientation,
// the service SDK and remote values, messaging and game services, the web pages and their browser,
// the device profile, pending main-thread work, adverts), so scenario tests do not depend on the
// ones that ran before them.
inline void ResetProcessState() {
  Engine::InstallFontMetrics();
  Engine::Time::Reset();
  Engine::Random::InitState(7);
  Core::BotNameRegistry::Seed(7);
  Engine::Input::Reset();
  Engine::PlayerPrefs::UseInMemory();
  Engine::Application::SetSystemMemorySizeMB(4096);
  Engine::Screen::Set(1280, 720, 96.0f);
  Core::GameFlowController::ResetSession();
  UI::OrientationController::RequestWindowSize = nullptr;
  UI::OrientationController::BannerSpaceSource = nullptr;
  UI::OrientationController::LogSettingChange = nullptr;
  Services::FirebaseService::ResetForTests();
  Services::FirebaseService::SetMessagingPlatform({});
  Services::FirebaseService::AppLeavesForPermission = nullptr;
  Services::PlayGamesService::ResetForTests();
  Services::AppLinks::ResetForTests();
  Platform::DeviceProfile::SetCurrent({});
  Engine::MainThreadQueue::Clear();
  Ads::AdsManager::Instance = nullptr;
  Ads::AdsManager::suppressAppOpenUntilTicks = 0;
  Ads::AdsManager::UtcNowTicks = &Ads::AdsManager::SystemUtcTicks;
  Ads::AdsManager::ResetPlacementCache();
}
