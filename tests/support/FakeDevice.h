#pragma once

#include <atomic>

#include "platform/device/DeviceBridge.h"

namespace Testing {

// A device whose network a test switches on and off, from any thread.
struct FakeDevice : Platform::DeviceBridge {
  bool IsInternetReachable() const override { return reachable.load(); }
  std::atomic<bool> reachable{true};
};

}  // namespace Testing
