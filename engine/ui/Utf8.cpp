/*
 * Walks UTF-8 text one code point at a time. The counting, limiting and trimming functions all
 * step through the same decoder, so they agree on where characters begin, even in malformed text.
 */
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Needs `at` to be inside the text, and moves it by at least one byte, so loops over it end.
char32_t Utf8::Next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return Replacement;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed and starts the next character: E2 41 gives U+FFFD, then
    // "A".
    if (at >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at]))) return Replacement;
    // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

std::size_t Utf8::Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) Next(text, at);
  return count;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at < text.size(); ++i) Next(text, at);
  return text.substr(0, at);
}

bool Utf8::PopBack(std::string& text) {
  if (text.empty()) return false;
  // Step back over continuation bytes to the lead byte, but only as far as one character reaches.
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
  std::size_t at = start;
  Next(text, at);
  // For "a" followed by a stray 80, the step back reaches "a", but decoding ends after it, so only
  // the 80 goes.
  if (at != text.size()) start = text.size() - 1;  // not one well-formed character: drop one byte
  text.resize(start);
  return true;
}

bool Utf8::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view Utf8::TrimWhiteSpace(std::string_view text) {
  // These starting values leave first >= end when no other character is found, which yields an
  // empty view.
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (!IsWhiteSpace(Next(text, at))) {
      first = std::min(first, start);
      end = at;
    }
  }
  return first < end ? text.substr(first, end - first) : std::string_view{};
}

}  // namespace Engine
