#pragma once

#include <charconv>
#include <string>

namespace UI {

// Appends `value` in decimal without building a temporary string, so that labels rewritten
// during play reuse their buffers.
inline void AppendNumber(std::string& out, int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace UI
