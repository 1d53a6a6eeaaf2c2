#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Remote-configuration values as texts by key, read from the JSON object a configuration server
// (or a local file) sends: texts stay as they are, numbers and booleans become their JSON text,
// objects and arrays their compact JSON text, null members are left out.
using RemoteValueMap = std::map<std::string, std::string, std::less<>>;

struct RemoteValues {
  // Bounds that keep a hostile or broken answer from filling memory.
  static constexpr std::size_t MaxKeys = 1000;
  static constexpr std::size_t MaxKeyLength = 256;
  static constexpr std::size_t MaxValueLength = 64 * 1024;

  // The values of `json`, or none with `error` saying why (not JSON, not an object, too many
  // keys). A member whose key or value is too long is left out.
  static std::optional<RemoteValueMap> Parse(std::string_view json, std::string& error);

  // The values activated by an earlier launch, kept in `file`; empty when there is none. A file
  // that cannot be read is moved aside (kept, never deleted) with a warning.
  static RemoteValueMap Load(const std::filesystem::path& file);
  // Writes `values` to `file` so that a crash never leaves half a file. False, with a warning,
  // when it could not.
  static bool Save(const std::filesystem::path& file, const RemoteValueMap& values);
};

}  // namespace Platform
