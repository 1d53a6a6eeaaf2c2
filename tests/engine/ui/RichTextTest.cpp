/*
 * Parses marked-up strings and compares the resulting spans with a table of cases. Spans refer to
 * the input by offset and length, so the test cuts their text out of the input itself, which shows
 * that applied tags lie outside the spans. Tags that are malformed, unclosed or close nothing are
 * expected to remain as plain text.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

constexpr Color Red{1, 0, 0, 1};
// The alpha 80 in a tag is hexadecimal, so 128 of 255.
constexpr Color HalfGreen{0, 1, 0, 128.0f / 255.0f};

// A span as the test writes it: its text, and its tint when it has one.
struct Expected {
  std::string Text;
  std::optional<Color> Tint;
  int Size;
  bool Bold;
};

// The defaults describe unstyled text: no tint, not bold, and size 0, which stands for no size tag
// being in force.
Expected Span(std::string text, std::optional<Color> tint = std::nullopt, int size = 0, bool bold = false) {
  return {std::move(text), tint, size, bold};
}

struct Case {
  const char* Name;
  std::string Input;
  bool Rich;
  std::vector<Expected> Spans;
};

// GoogleTest finds this by argument-dependent lookup and then prints the name of a case instead of
// its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, SplitsIntoStyledSpans) {
  const Case& c = GetParam();
  // Starts with a leftover span that the parser has to discard. Without that, even the case with
  // empty input would end up with one span.
  std::vector<RichTextSpan> spans{{3, 4, true, Red, 9, true}};
  RichText::Parse(c.Input, c.Rich, spans);
  ASSERT_EQ(spans.size(), c.Spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.Input.substr(spans[i].Offset, spans[i].Length), c.Spans[i].Text);
    // The tint is compared only where the span says it has one, so its value in untinted spans is
    // left open.
    EXPECT_EQ(spans[i].HasTint ? std::optional<Color>(spans[i].Tint) : std::nullopt, c.Spans[i].Tint);
    EXPECT_EQ(spans[i].Size, c.Spans[i].Size);
    EXPECT_EQ(spans[i].Bold, c.Spans[i].Bold);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        Case{"Plain", "hello", true, {Span("hello")}},
        Case{"Empty", "", true, {}},
        Case{"Colour", "a<color=#FF0000>b</color>c", true, {Span("a"), Span("b", Red), Span("c")}},
        Case{"ColourWithAlphaLowerCase", "<color=#00ff0080>x", true, {Span("x", HalfGreen)}},
        Case{"Size", "<size=64>big</size>small", true, {Span("big", std::nullopt, 64), Span("small")}},
        Case{"Bold", "<b>bold</b> plain", true, {Span("bold", std::nullopt, 0, true), Span(" plain")}},
        Case{"Nested", "<color=#FF0000>r<size=10>s</size>r</color>", true, {Span("r", Red), Span("s", Red, 10), Span("r", Red)}},
        Case{"ClosingTagsThatCloseNothingStayText", "</color>a</size>", true, {Span("</color>a</size>")}},
        Case{"MalformedTagsStayText", "<color=red>a<size=x><size=0>", true, {Span("<color=red>a<size=x><size=0>")}},
        Case{"UnclosedBracketStaysText", "a<color=#FF0000", true, {Span("a<color=#FF0000")}},
        Case{"TagsIgnoredWithoutRich", "<color=#FF0000>a", false, {Span("<color=#FF0000>a")}},
        Case{"LineFeedsStayInTheSpans", "one\n<color=#FF0000>two\n\nfour", true, {Span("one\n"), Span("two\n\nfour", Red)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Engine
