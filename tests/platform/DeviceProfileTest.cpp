/*
 * Turns device profile texts such as "android:33" into a platform and an API level, and checks
 * that what Describe writes is parsed back to the same level.
 */
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

namespace {

using Platform::DeviceProfile;

TEST(DeviceProfileTest, ParsesPlatformsAndLevels) {
  struct Case {
    const char* text;
    bool valid;
    bool android;
    int level;
  };
  // A bare "android" means the newest level. After a colon the whole rest has to be a number in
  // range: "3x" is not read as 3, and 0 and 100 are both refused.
  const Case cases[] = {
      {"android", true, true, DeviceProfile::NewestApiLevel},
      {"android:33", true, true, 33},
      {"android:21", true, true, 21},
      {"desktop", true, false, 0},
      {"android:", false, false, 0},
      {"android:0", false, false, 0},
      {"android:100", false, false, 0},
      {"android:3x", false, false, 0},
      {"android33", false, false, 0},
      {"ios", false, false, 0},
      {"", false, false, 0},
  };
  for (const Case& c : cases) {
    const auto profile = DeviceProfile::Parse(c.text);
    ASSERT_EQ(profile.has_value(), c.valid) << c.text;
    if (!profile) continue;
    EXPECT_EQ(profile->IsAndroid, c.android) << c.text;
    EXPECT_EQ(profile->ApiLevel, c.level) << c.text;
    EXPECT_EQ(DeviceProfile::Parse(profile->Describe())->ApiLevel, c.level) << c.text;
  }
}

TEST(DeviceProfileTest, DesktopDefaultIsTheNewestPhone) {
  const DeviceProfile profile;
  EXPECT_TRUE(profile.IsAndroid);
  EXPECT_GE(profile.ApiLevel, 33);
}

}  // namespace
