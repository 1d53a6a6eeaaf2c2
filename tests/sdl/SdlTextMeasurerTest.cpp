#include "engine/backend/sdl/SdlTextMeasurer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MonospaceTextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::SdlTest {
namespace {

class SdlTextMeasurerTest : public ::testing::Test {
 protected:
  SdlTextMeasurer measurer{Sdl::FontSet::BundledFile()};
};

TEST_F(SdlTextMeasurerTest, GivesDejaVuProportions) {
  ASSERT_TRUE(measurer.HasFont());
  for (const float size : {12.0f, 20.0f, 48.0f, 100.0f}) {
    SCOPED_TRACE(size);
    // DejaVu Sans: ascent 0.928 em, descent 0.236 em, so lines 1.164 em apart.
    EXPECT_NEAR(measurer.LineHeight(size), 1.164f * size, 0.05f * size + 1.0f);
    EXPECT_NEAR(measurer.Ascent(size), 0.928f * size, 0.05f * size + 1.0f);
    EXPECT_GT(measurer.Width("WWW", size, false), 2.0f * measurer.Width("iii", size, false));
    EXPECT_GT(measurer.Advance(U'W', size, false), measurer.Advance(U'i', size, false));
    EXPECT_GT(measurer.Advance(U' ', size, false), 0.0f);
  }
  // Not the monospace stand-in's 0.55 em for everything.
  EXPECT_NE(measurer.Advance(U'i', 20, false), MonospaceTextMeasurer::AdvanceFactor * 20);
}

TEST_F(SdlTextMeasurerTest, WidthsAgreeWithAdvancesAndScaleWithSize) {
  const std::string_view text = "Glimb the arena";
  float advances = 0.0f;
  for (const char c : text) advances += measurer.Advance(static_cast<char32_t>(c), 20, false);
  // Kerning may move a pair by a pixel or so; hinting rounds each advance to whole pixels.
  EXPECT_NEAR(measurer.Width(text, 20, false), advances, 4.0f);
  EXPECT_NEAR(measurer.Width(text, 40, false), 2.0f * measurer.Width(text, 20, false), 6.0f);

  // A fractional size measures between its whole neighbours.
  const float at20 = measurer.Width(text, 20, false);
  const float at21 = measurer.Width(text, 21, false);
  const float between = measurer.Width(text, 20.4f, false);
  EXPECT_GE(between, at20);
  EXPECT_LE(between, at21);
  EXPECT_NEAR(measurer.LineHeight(20.4f), measurer.LineHeight(20) * 20.4f / 20.0f, 0.01f);

  EXPECT_GE(measurer.Width(text, 20, true), at20) << "bold is never narrower";
  EXPECT_EQ(measurer.Width("", 20, false), 0.0f);
  EXPECT_EQ(measurer.Width(text, 0, false), 0.0f);
  EXPECT_EQ(measurer.LineHeight(-3), 0.0f);
}

TEST_F(SdlTextMeasurerTest, CharactersBeyondLatinAreMeasuredAndKept) {
  const float snake = measurer.Advance(U'🐍', 20, false);
  const float cyrillic = measurer.Advance(U'Ж', 20, false);
  EXPECT_GT(cyrillic, 0.0f);
  EXPECT_EQ(measurer.Advance(U'Ж', 20, false), cyrillic);
  EXPECT_EQ(measurer.Advance(U'🐍', 20, false), snake);
  EXPECT_EQ(measurer.Advance(U'Ж', 40, false), measurer.Advance(U'Ж', 40, false));
  EXPECT_GT(measurer.Width("Жук", 20, false), measurer.Width("Ж", 20, false));
}

// Line breaking asks for every character's advance; once seen, those come from the tables. (Whole
// runs are shaped by TTF_SizeUTF8, which allocates, the first time they are measured; the next
// test covers them.)
TEST_F(SdlTextMeasurerTest, MeasuringSeenCharactersAllocatesNothing) {
  const std::u32string_view text = U"Zoë and Жук play 🐍";
  for (const float size : {14.0f, 14.5f, 30.0f}) {
    for (const char32_t c : text) (void)measurer.Advance(c, size, c % 2 == 0);
  }
  Testing::AllocationCounter counter;
  float sum = 0.0f;
  for (const float size : {14.0f, 14.5f, 30.0f}) {
    sum += measurer.LineHeight(size) + measurer.Ascent(size);
    for (const char32_t c : text) sum += measurer.Advance(c, size, c % 2 == 0);
  }
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_GT(sum, 0.0f);
}

// A run measured before is not shaped again (shaping allocates), and comes back with the width the
// font gave it, per size and weight; a run too long to keep is shaped every time.
TEST_F(SdlTextMeasurerTest, RunsMeasuredBeforeAreNotShapedAgain) {
  struct RunCase {
    const char* run;
    float size;
    bool bold;
  };
  const RunCase runs[] = {{"2936", 18, false}, {"2936", 18, true}, {"2936", 24, false}, {"Your Score : 2936", 18, false}, {"AV", 30, false}};
  std::vector<float> first;
  for (const RunCase& r : runs) first.push_back(measurer.Width(r.run, r.size, r.bold));
  const long shaped = measurer.RunsShaped();
  EXPECT_EQ(shaped, static_cast<long>(std::size(runs)));
  Testing::AllocationCounter counter;
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    EXPECT_EQ(measurer.Width(runs[i].run, runs[i].size, runs[i].bold), first[i]) << runs[i].run;
  }
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(measurer.RunsShaped(), shaped);
  EXPECT_NE(first[0], first[2]) << "each size has its own widths";

  const std::string longRun(40, 'x');
  (void)measurer.Width(longRun, 18, false);
  (void)measurer.Width(longRun, 18, false);
  EXPECT_EQ(measurer.RunsShaped(), shaped + 2);
}

TEST(SdlFontMetricsTest, HeadlessLayoutMeasuresWithTheBundledFont) {
  ASSERT_TRUE(InstallFontMetrics());
  const std::uint32_t generation = TextMeasurer::Generation();
  ASSERT_TRUE(InstallFontMetrics()) << "installing the same font again";
  EXPECT_EQ(TextMeasurer::Generation(), generation) << "nothing to lay out again";

  Runtime runtime(std::make_unique<HeadlessBackend>());
  GameObject* canvas = runtime.GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = runtime.GetScene().CreateObject("Label", canvas)->AddComponent<Text>();
  label->FontSize = 24;
  label->SetText("WWW iii");
  runtime.Frame();
  const SdlTextMeasurer reference(Sdl::FontSet::BundledFile());
  EXPECT_FLOAT_EQ(label->PreferredWidth(), reference.Width("WWW iii", 24, false));
  EXPECT_NE(label->PreferredWidth(), 7 * MonospaceTextMeasurer::AdvanceFactor * 24);
}

TEST(SdlFontMetricsTest, MissingFontKeepsTheCurrentMeasurer) {
  const std::uint32_t generation = TextMeasurer::Generation();
  const TextMeasurer* before = &TextMeasurer::Current();
  EXPECT_FALSE(InstallFontMetrics("/nonexistent/font.ttf"));
  EXPECT_EQ(TextMeasurer::Generation(), generation);
  EXPECT_EQ(&TextMeasurer::Current(), before);
}

}  // namespace
}  // namespace Engine::SdlTest
