#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace UI {

// The name the player typed on the menu, kept between runs in the settings store: written trimmed
// of surrounding white space, as valid UTF-8 and no longer than the name field takes, and read
// back the same way, so a damaged or hand-edited value cannot put malformed text or an overlong
// name into the field.
struct SavedPlayerName {
  static constexpr std::size_t MaximumLength = 16;  // characters, as the menu's name field

  static std::string Read();
  // Stores the cleaned name (and flushes the store) when it differs from the stored one.
  static void Write(std::string_view name);
  // `text` without surrounding white space, malformed bytes and control characters, cut after
  // `MaximumLength` characters.
  static std::string Clean(std::string_view text);
};

}  // namespace UI
