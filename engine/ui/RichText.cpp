/*
 * Scans for bracketed tags and cuts the text into spans that refer to it by offset, leaving
 * applied tags out. `Parse` finds the candidates, and `StyleStack` decides whether each one is a
 * tag and tracks the style in force.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <optional>

namespace Engine {
namespace {

// Counted separately for colour, size and bold; a ninth nested opening tag of one kind is not
// applied.
constexpr std::size_t MaxDepth = 8;

std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned value = 0;
    const char* first = hex.data() + i * 2;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // `from_chars` stops quietly at a bad digit, so "1G" would parse as 1; checking the end
    // rejects it.
    if (error != std::errc{} || end != first + 2) return std::nullopt;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParseSize(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Trailing characters, as in "12px", are refused, and so is 0, which in a span means the text's
  // own size.
  if (error != std::errc{} || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
  return value;
}

// The style stacks while parsing; index 0 is the text's own style.
struct StyleStack {
  std::array<Color, MaxDepth + 1> tints{};
  std::array<bool, MaxDepth + 1> hasTint{};
  std::size_t tintDepth = 0;
  std::array<int, MaxDepth + 1> sizes{};
  std::size_t sizeDepth = 0;
  std::size_t boldDepth = 0;

  // Applies the tag `tag` (without its angle brackets); false when it is not one to apply.
  bool Apply(std::string_view tag) {
    // Each kind pops only its own stack, so tags of different kinds may overlap without being
    // closed in reverse order.
    if (tag == "/color") return tintDepth > 0 ? (--tintDepth, true) : false;
    if (tag == "/size") return sizeDepth > 0 ? (--sizeDepth, true) : false;
    if (tag == "/b") return boldDepth > 0 ? (--boldDepth, true) : false;
    if (tag == "b") return boldDepth < MaxDepth ? (++boldDepth, true) : false;
    if (tag.starts_with("color=#") && tintDepth < MaxDepth) {
      const auto tint = ParseHexColor(tag.substr(7));
      if (!tint) return false;
      ++tintDepth;
      tints[tintDepth] = *tint;
      hasTint[tintDepth] = true;
      return true;
    }
    if (tag.starts_with("size=") && sizeDepth < MaxDepth) {
      const auto size = ParseSize(tag.substr(5));
      if (!size) return false;
      sizes[++sizeDepth] = *size;
      return true;
    }
    return false;
  }
};

}  // namespace

void RichText::Parse(std::string_view text, bool rich, std::vector<RichTextSpan>& spans) {
  spans.clear();
  StyleStack style;
  std::size_t spanStart = 0;
  auto close = [&](std::size_t end) {
    if (end > spanStart) {
      spans.push_back({spanStart, end - spanStart, style.hasTint[style.tintDepth], style.tints[style.tintDepth],
                       style.sizes[style.sizeDepth], style.boldDepth > 0});
    }
  };
  if (rich) {
    // After a rejected tag the search resumes just past its "<", so in "<<b>" the second bracket
    // still opens a bold tag.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
      const std::size_t end = text.find('>', at);
      if (end == std::string_view::npos) break;
      const std::size_t pending = spans.size();
      // The span must be closed before `Apply` changes the style it is recorded with. In "a<b>c"
      // this stores offset 0, length 1 as plain, and the final close stores offset 4, length 1 as
      // bold.
      close(at);
      if (style.Apply(text.substr(at + 1, end - at - 1))) {
        spanStart = end + 1;
        at = end;
      } else {
        // Not a tag after all: undo the split so the text runs on in one span.
        spans.resize(pending);
      }
    }
  }
  close(text.size());
}

}  // namespace Engine
