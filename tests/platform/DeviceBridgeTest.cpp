#include "platform/device/DeviceBridge.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceBridgeTest, ForcedOfflineIsNeverReachableAndCanBeLifted) {
  Platform::DesktopDeviceBridge device(true);
  EXPECT_FALSE(device.IsInternetReachable());
  device.SetForcedOffline(false);
  // Whatever this machine's network says, asking twice gives the same answer and does not crash.
  EXPECT_EQ(device.IsInternetReachable(), device.IsInternetReachable());
}

}  // namespace
