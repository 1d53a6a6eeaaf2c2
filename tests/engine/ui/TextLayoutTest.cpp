/*
 * Lays out text with a measurer of fixed character widths, so line breaks, positions and fitted
 * sizes can be worked out by hand. The layout object keeps the result of its last build, and tests
 * often build through a helper and then query the same object. Runs point into the source text by
 * offset and length, so that text has to stay alive while they are read.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/MonospaceTextMeasurer.h"

namespace Engine {
namespace {

constexpr float Tolerance = 1e-3f;

// Size 10 with the monospace measurer: 5.5 per character, lines 12 high, ascent 9.5.
class TextLayoutTest : public ::testing::Test {
 protected:
  // Joins the runs of each line into one string. The list is sized from the line count beforehand,
  // so a line without runs still shows up as an empty string.
  std::vector<std::string> Lines(std::string_view text, const TextLayout::Settings& s) {
    layout.Build(text, s, measurer);
    std::vector<std::string> lines(static_cast<std::size_t>(layout.LineCount()));
    for (const auto& run : layout.Runs()) lines[static_cast<std::size_t>(run.Line)] += std::string(text.substr(run.Offset, run.Length));
    return lines;
  }

  // The area starts at the origin with y up, so the top of the text is at y = height. Fields not
  // set here keep their defaults, and assigning a new result resets earlier changes.
  TextLayout::Settings Area(float width, float height) {
    TextLayout::Settings s;
    s.Area = {0, 0, width, height};
    s.FontSize = 10;
    return s;
  }

  MonospaceTextMeasurer measurer;
  TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceOrInsideLongWords) {
  // A width of 60 holds ten characters (55), and "hello world" has eleven. The line breaks at the
  // space, which belongs to neither line.
  EXPECT_EQ(Lines("hello world foo", Area(60, 100)), (std::vector<std::string>{"hello", "world foo"}));
  // Exactly five characters make 27.5, so a line that fills the width to the limit still fits.
  EXPECT_EQ(Lines("abcdefghijklmnop", Area(27.5f, 100)), (std::vector<std::string>{"abcde", "fghij", "klmno", "p"}));
  EXPECT_EQ(Lines("one\n\ntwo", Area(100, 100)), (std::vector<std::string>{"one", "", "two"}));
  TextLayout::Settings overflow = Area(20, 100);
  overflow.Wrap = false;
  EXPECT_EQ(Lines("no wrapping here", overflow), (std::vector<std::string>{"no wrapping here"}));
  EXPECT_NEAR(layout.Width(), 16 * 5.5f, Tolerance);
}

TEST_F(TextLayoutTest, AlignsLinesInTheArea) {
  // "abcd" is 22 wide and 12 high. Centred, it starts at x = -11 with its top at y = 6. At the
  // lower right, it starts at 50 - 22 = 28 with its top at -50 + 12 = -38. The baseline is 9.5
  // below the top each time.
  struct Case {
    TextAnchor Alignment;
    Vector2 Baseline;
  } cases[] = {
      {TextAnchor::UpperLeft, {-50, 50 - 9.5f}},
      {TextAnchor::MiddleCenter, {-11, 6 - 9.5f}},
      {TextAnchor::LowerRight, {28, -38 - 9.5f}},
  };
  for (const Case& c : cases) {
    TextLayout::Settings s = Area(100, 100);
    s.Area = {-50, -50, 100, 100};
    s.Alignment = c.Alignment;
    layout.Build("abcd", s, measurer);
    ASSERT_EQ(layout.Runs().size(), 1u);
    EXPECT_NEAR(layout.Runs()[0].Baseline.x, c.Baseline.x, Tolerance);
    EXPECT_NEAR(layout.Runs()[0].Baseline.y, c.Baseline.y, Tolerance);
  }
}

TEST_F(TextLayoutTest, LineSpacingTruncationAndHeight) {
  TextLayout::Settings s = Area(100, 30);
  EXPECT_EQ(Lines("a\nb\nc", s).size(), 2u);  // 24 fits in 30, 36 does not
  // The height still counts the line that was cut off: 3 x 12 = 36.
  EXPECT_NEAR(layout.Height(), 36, Tolerance);
  s.Truncate = false;
  s.LineSpacing = 1.5f;
  layout.Build("a\nb", s, measurer);
  // Spacing stretches the step from one line to the next, here to 18, but not the last line, so
  // the total is 30.
  EXPECT_NEAR(layout.Height(), 12 * 1.5f + 12, Tolerance);
  EXPECT_NEAR(layout.Runs()[1].Baseline.y - layout.Runs()[0].Baseline.y, -18, Tolerance);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextLayout::Settings s = Area(100, 100);
  s.BestFit = true;
  s.MinSize = 10;
  s.MaxSize = 40;
  s.Wrap = false;
  layout.Build("abcdefghij", s, measurer);  // 5.5 x size x 10 <= 100
  // A character is 0.55 of the size wide, so ten take 99 at size 18 and 104.5 at size 19.
  EXPECT_EQ(layout.FontSize(), 18);

  // Wrapping onto a second line is allowed while the height holds: 2 x 1.2 x 12 <= 30 < 2 x 1.2 x 13.
  s = Area(50, 30);
  s.BestFit = true;
  layout.Build("aaaa aaaa", s, measurer);
  // At size 10 the text would fit on one line with 49.5, but a larger size on two lines is
  // preferred. At 12 the height is 28.8, at 13 it would be 31.2.
  EXPECT_EQ(layout.FontSize(), 12);
  EXPECT_EQ(layout.LineCount(), 2);

  // Nothing fits: the minimum is used.
  s = Area(5, 5);
  s.BestFit = true;
  layout.Build("wide", s, measurer);
  EXPECT_EQ(layout.FontSize(), 10);
}

TEST_F(TextLayoutTest, RichTextTagsStyleRunsAndTakeNoRoom) {
  TextLayout::Settings s = Area(200, 100);
  const std::string text = "a<color=#FF000080>bc</color><size=20>d</size><i>";
  layout.Build(text, s, measurer);
  const auto& runs = layout.Runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(text.substr(runs[0].Offset, runs[0].Length), "a");
  EXPECT_FALSE(runs[0].HasTint);
  EXPECT_EQ(text.substr(runs[1].Offset, runs[1].Length), "bc");
  EXPECT_TRUE(runs[1].HasTint);
  EXPECT_NEAR(runs[1].Tint.r, 1.0f, Tolerance);
  EXPECT_NEAR(runs[1].Tint.a, 128.0f / 255.0f, Tolerance);
  EXPECT_NEAR(runs[1].Baseline.x, 5.5f, Tolerance);
  EXPECT_EQ(runs[2].Size, 20);
  // Three characters of size 10 come before it, 3 x 5.5 = 16.5. The tags between them add no
  // width.
  EXPECT_NEAR(runs[2].Baseline.x, 16.5f, Tolerance);
  EXPECT_EQ(text.substr(runs[3].Offset, runs[3].Length), "<i>");  // unknown tags stay text
  // The line takes the metrics of its largest size.
  EXPECT_NEAR(runs[0].Baseline.y, 100 - 19, Tolerance);
  EXPECT_NEAR(layout.Height(), 24, Tolerance);

  s.Rich = false;
  layout.Build("<color=#FF0000>x</color>", s, measurer);
  EXPECT_EQ(layout.Runs().size(), 1u);
  // With rich text off the tags are ordinary characters: 15 + 1 + 8 = 24.
  EXPECT_NEAR(layout.Width(), 24 * 5.5f, Tolerance);
}

}  // namespace
}  // namespace Engine
