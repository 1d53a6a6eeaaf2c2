/*
 * Walks the text once and cuts it at line feeds and recognised tags. Two stacks hold the open
 * colours and sizes, and their tops style the run being cut. Tags are parsed strictly: whatever
 * fails to parse is passed over one character at a time and so stays in the run.
 */
#include "engine/backend/sdl/RichText.h"

#include <charconv>
#include <optional>

namespace Engine::Sdl {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view value) {
  // One '#' and three or four pairs of digits; the odd length also keeps `i + 1` below in range.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
  // With six digits the fourth channel keeps its 1, fully opaque.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, channel = 0; i < value.size(); i += 2, ++channel) {
    const auto high = HexDigit(value[i]);
    const auto low = HexDigit(value[i + 1]);
    if (!high || !low) return std::nullopt;
    // "80" is 8 * 16 + 0 = 128, which becomes about 0.502.
    channels[channel] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParsePositive(std::string_view value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must take up the whole value: "12px" stops at the 'p' and is refused, as are 0 and
  // numbers too large for an int.
  if (error != std::errc{} || end != value.data() + value.size() || number <= 0) return std::nullopt;
  return number;
}

// `Tint` has a meaning for `OpenColor` only, `Size` for `OpenSize` only.
struct Tag {
  enum class Kind { OpenColor, CloseColor, OpenSize, CloseSize } Type;
  Color Tint;
  int Size = 0;
};

// The tag between the angle brackets, if it is one of ours.
std::optional<Tag> ParseTag(std::string_view inside) {
  if (inside == "/color") return Tag{Tag::Kind::CloseColor, {}, 0};
  if (inside == "/size") return Tag{Tag::Kind::CloseSize, {}, 0};
  if (inside.starts_with("color=")) {
    // A malformed colour falls through to the empty result at the end, so the tag stays text.
    if (const auto tint = ParseHexColor(inside.substr(6))) return Tag{Tag::Kind::OpenColor, *tint, 0};
  } else if (inside.starts_with("size=")) {
    if (const auto size = ParsePositive(inside.substr(5))) return Tag{Tag::Kind::OpenSize, {}, *size};
  }
  return std::nullopt;
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, Color baseTint, int baseSize, std::vector<TextRun>& runs) {
  runs.clear();
  // The styles of the open tags; the base style stays at the bottom, so a stray closing tag is harmless.
  std::vector<Color> tints{baseTint};
  std::vector<int> sizes{baseSize};
  int line = 0;
  std::size_t runStart = 0;
  // Reads the current styles and line, so it must run before a tag or line feed changes them.
  auto closeRun = [&](std::size_t end) {
    if (end > runStart) runs.push_back({text.substr(runStart, end - runStart), tints.back(), sizes.back(), line});
  };
  // No step in the header: each path through the body moves `i` itself.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      closeRun(i);
      ++line;
      runStart = ++i;
      continue;
    }
    const std::size_t close = rich && text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
    const auto tag = close != std::string_view::npos ? ParseTag(text.substr(i + 1, close - i - 1)) : std::nullopt;
    if (!tag) {
      // One character on, not past the '>': in "a < b <size=20>" the first '<' finds the '>' of
      // the real tag, which must still be met.
      ++i;
      continue;
    }
    closeRun(i);
    switch (tag->Type) {
      case Tag::Kind::OpenColor:
        tints.push_back(tag->Tint);
        break;
      case Tag::Kind::CloseColor:
        if (tints.size() > 1) tints.pop_back();
        break;
      case Tag::Kind::OpenSize:
        sizes.push_back(tag->Size);
        break;
      case Tag::Kind::CloseSize:
        if (sizes.size() > 1) sizes.pop_back();
        break;
    }
    // Both move past the '>', which leaves the tag out of the runs.
    runStart = i = close + 1;
  }
  // The text after the last tag or line feed.
  closeRun(text.size());
}

}  // namespace Engine::Sdl
