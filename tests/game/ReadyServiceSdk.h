#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServiceSdk.h"
#include "Services/FirebaseService.h"
#include "engine/core/MainThreadQueue.h"

// A fake service SDK plugged in and started, so events are recorded; `Text` and `Int` read one
// parameter of an event, `Named` lists the events of one name in order.
struct ReadyServiceSdk {
  ReadyServiceSdk() {
    Services::FirebaseService::InstallSdk(Sdk);
    const auto started = Services::FirebaseService::InitializeAsync();
    Engine::MainThreadQueue::Drain();
    EXPECT_TRUE(started.IsDone() && started.Result());
  }

  std::vector<FakeServiceSdk::Event> Named(const std::string& name) const {
    std::vector<FakeServiceSdk::Event> found;
    for (const auto& event : Sdk->Events) {
      if (event.Name == name) found.push_back(event);
    }
    return found;
  }
  static std::string Text(const FakeServiceSdk::Event& event, const std::string& parameter) {
    for (const auto& p : event.Parameters) {
      if (p.Name == parameter) return std::get<std::string>(p.Value);
    }
    ADD_FAILURE() << event.Name << " has no " << parameter;
    return {};
  }
  static std::int64_t Int(const FakeServiceSdk::Event& event, const std::string& parameter) {
    for (const auto& p : event.Parameters) {
      if (p.Name == parameter) return std::get<std::int64_t>(p.Value);
    }
    ADD_FAILURE() << event.Name << " has no " << parameter;
    return -1;
  }

  std::shared_ptr<FakeServiceSdk> Sdk = std::make_shared<FakeServiceSdk>();
};
