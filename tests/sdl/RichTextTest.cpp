/*
 * Runs ParseRichText over a table of inputs and compares the runs it fills with the expected ones.
 * The table instantiates one named test per Case; the shared body parses with white and size 32 as
 * the base style, then checks text, tint, size and line run by run.
 */
#include "engine/backend/sdl/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Engine::Sdl {
namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Red{1, 0, 0, 1};
// Hex 80 is 128, so the last two digits of #00ff0080 must come out as an alpha of 128/255.
constexpr Color HalfGreen{0, 1, 0, 128.0f / 255.0f};

struct Expected {
  std::string Text;
  Color Tint;
  int Size;
  int Line;
};

struct Case {
  const char* Name;
  std::string Input;
  bool Rich;
  std::vector<Expected> Runs;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class SdlRichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(SdlRichTextTest, SplitsIntoStyledRuns) {
  const Case& c = GetParam();
  // The leftover run makes a parser that appends instead of replacing fail, most plainly in the
  // Empty case, which expects no runs.
  std::vector<TextRun> runs{{"stale", White, 1, 9}};
  ParseRichText(c.Input, c.Rich, White, 32, runs);
  // Has to stop the test on a mismatch, because the loop indexes both vectors with the same i.
  ASSERT_EQ(runs.size(), c.Runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(runs[i].Text), c.Runs[i].Text);
    EXPECT_EQ(runs[i].Tint, c.Runs[i].Tint);
    EXPECT_EQ(runs[i].Size, c.Runs[i].Size);
    EXPECT_EQ(runs[i].Line, c.Runs[i].Line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRichTextTest,
    ::testing::Values(
        Case{"Plain", "hello", true, {{"hello", White, 32, 0}}},
        Case{"Empty", "", true, {}},
        Case{"Colour", "a<color=#FF0000>b</color>c", true, {{"a", White, 32, 0}, {"b", Red, 32, 0}, {"c", White, 32, 0}}},
        Case{"ColourWithAlphaLowerCase", "<color=#00ff0080>x", true, {{"x", HalfGreen, 32, 0}}},
        Case{"Size", "<size=64>big</size>small", true, {{"big", White, 64, 0}, {"small", White, 32, 0}}},
        Case{"Nested", "<color=#FF0000>r<size=10>s</size>r</color>",
             true,
             {{"r", Red, 32, 0}, {"s", Red, 10, 0}, {"r", Red, 32, 0}}},
        Case{"StrayClosingTagsAreDropped", "</color>a</size>", true, {{"a", White, 32, 0}}},
        Case{"MalformedTagsStayText", "<color=red>a<size=x><b>", true, {{"<color=red>a<size=x><b>", White, 32, 0}}},
        Case{"UnclosedBracketStaysText", "a<color=#FF0000", true, {{"a<color=#FF0000", White, 32, 0}}},
        Case{"TagsIgnoredWithoutRich", "<color=#FF0000>a", false, {{"<color=#FF0000>a", White, 32, 0}}},
        Case{"Lines", "one\n<color=#FF0000>two\n\nfour", true,
             {{"one", White, 32, 0}, {"two", Red, 32, 1}, {"four", Red, 32, 3}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Engine::Sdl
