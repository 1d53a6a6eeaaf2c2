#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The few UTF-8 steps the UI needs: walking code points, counting them, and dropping or limiting
// them without cutting a character in half. Malformed bytes count as one character each.
struct Utf8 {
  // The code point starting at `at` (U+FFFD for a malformed one); `at` moves past it.
  static char32_t Next(std::string_view text, std::size_t& at);
  static std::size_t Length(std::string_view text);
  // The first `count` characters of `text`.
  static std::string_view Prefix(std::string_view text, std::size_t count);
  // Removes the last character; false when `text` is empty.
  static bool PopBack(std::string& text);
  // Unicode white space: the ASCII spaces and controls, the no-break and ideographic spaces, the
  // typographic spaces and the line and paragraph separators.
  static bool IsWhiteSpace(char32_t c);
  // `text` without the white space at either end.
  static std::string_view TrimWhiteSpace(std::string_view text);
};

}  // namespace Engine
