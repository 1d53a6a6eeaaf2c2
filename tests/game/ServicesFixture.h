#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Services/FirebaseService.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/services/DesktopServiceSdk.h"
#include "platform/services/ServicesServer.h"

// A fresh data folder, a real services server on 127.0.0.1 in the test process, and the desktop
// service SDK plugged into FirebaseService. `RunUntil` plays the main thread: it drains the posted
// continuations until the condition holds or the real-time limit passes.
class ServicesFixture {
 protected:
  ServicesFixture() {
    Folder = std::filesystem::temp_directory_path() /
             ("glimbio-services-" + std::to_string(::getpid()) + "-" + std::to_string(++folderCount));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    EXPECT_TRUE(Server.Start());
  }
  ~ServicesFixture() {
    Unplug();
    Server.Stop();
    std::filesystem::remove_all(Folder);
  }

  Platform::ServiceOptions Options() const {
    Platform::ServiceOptions options;
    options.DataFolder = Folder;
    options.RemoteConfig = Server.Address("/remote-config");
    options.Collector = Server.Address("/events");
    return options;
  }

  // Plugs a new SDK in, as a new launch would.
  Platform::DesktopServiceSdk& Plug(Platform::ServiceOptions options) {
    Unplug();
    Sdk = std::make_shared<Platform::DesktopServiceSdk>(std::move(options));
    Services::FirebaseService::InstallSdk(Sdk);
    return *Sdk;
  }
  void Unplug() {
    Services::FirebaseService::ResetForTests();
    Sdk.reset();
    Engine::MainThreadQueue::Clear();
  }

  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Engine::MainThreadQueue::Drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Start and fetch, as the loading sequence does, waiting as long as it takes.
  bool StartAndFetch() {
    const auto started = Services::FirebaseService::InitializeAsync();
    if (!RunUntil([&] { return started.IsDone(); }) || !started.Result()) return false;
    const auto fetched = Services::FirebaseService::FetchRemoteConfigAsync();
    return RunUntil([&] { return fetched.IsDone(); });
  }

  std::filesystem::path Folder;
  Platform::ServicesServer Server{{}};
  std::shared_ptr<Platform::DesktopServiceSdk> Sdk;

 private:
  static inline int folderCount = 0;
};
