#include "platform/device/DeviceProfile.h"

#include <charconv>

namespace Platform {
namespace {

// The profile shared by the whole process, without a lock: writing it while another thread reads
// would be a race.
DeviceProfile current;

}  // namespace

// The number must fill the rest of the text: "android:33" gives level 33, while "android33",
// "android:", "android:33x" and "android:0" give none.
std::optional<DeviceProfile> DeviceProfile::Parse(std::string_view text) {
  if (text == "desktop") return DeviceProfile{false, 0};
  constexpr std::string_view Android = "android";
  if (text.substr(0, Android.size()) != Android) return std::nullopt;
  text.remove_prefix(Android.size());
  if (text.empty()) return DeviceProfile{};
  if (text.front() != ':') return std::nullopt;
  text.remove_prefix(1);
  int level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc{} || end != text.data() + text.size() || level < 1 || level > 99) return std::nullopt;
  return DeviceProfile{true, level};
}

std::string DeviceProfile::Describe() const {
  return IsAndroid ? "android:" + std::to_string(ApiLevel) : "desktop";
}

const DeviceProfile& DeviceProfile::Current() { return current; }

void DeviceProfile::SetCurrent(const DeviceProfile& profile) { current = profile; }

}  // namespace Platform
