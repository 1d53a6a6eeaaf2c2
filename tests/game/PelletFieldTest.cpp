/*
 * Covers a pellet's whole life on the 100 x 100 cell grid: sowing, collecting, recycling, the
 * remains dropped by dying or boosting snakes, and drawing. Collecting moves a pellet from its
 * cell to the in-flight list. Recycling then sends field food to a new off-screen place and
 * remains to a spare pool, from which the next drop takes them. Most tests run on a bare field and
 * call these steps directly; the last one plays a real arena and checks that the counts still
 * balance.
 */
#include "Gameplay/PelletField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "ArenaFixture.h"
#include "PelletFieldFixture.h"
#include "Core/MatchDirector.h"
#include "Utilities/ColorHsb.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::Pellet;
using Kind = Gameplay::Pellet::PelletKind;

// Where unused views are kept, well above the arena's 0..100 range. Helpers tell a shown view from
// a hidden one by comparing with this exact position.
constexpr Vector3 Parked{0.0f, 250.0f, 0.0f};

class PelletFieldTest : public PelletFieldFixture {
 protected:
  // Changes the field as well as reading it: what is returned has left its cell and is in flight
  // until it is recycled.
  std::vector<Pellet*> Collect(Vector2 at) {
    std::vector<Pellet*> food;
    field->CollectPelletsNear(food, at);
    return food;
  }

  bool InCell(const Pellet* pellet) const {
    const auto& cell = field->Cell(static_cast<int>(pellet->Position.x), static_cast<int>(pellet->Position.y));
    return std::find(cell.begin(), cell.end(), pellet) != cell.end();
  }

  // A snake whose body samples lie two units apart along y = 30.5, one sample per cell.
  Gameplay::SnakeActor* CorpseWithSamples(int samples, int score) {
    Gameplay::SnakeActor* snake = AddSnake({20.0f, 30.5f}, score, false);
    for (int i = 0; i < samples; ++i) snake->BodyPath[static_cast<std::size_t>(i)] = SampleAt(i);
    snake->BodyPathCount = samples;
    snake->NearMinX = 18.5f;
    snake->NearMaxX = 20.0f + 2.0f * static_cast<float>(samples) + 1.5f;
    snake->NearMinY = 29.0f;
    snake->NearMaxY = 32.0f;
    return snake;
  }

  // Takes every pellet out of the grid and flight; with the start-up view box field food finds no
  // off-screen spot and is dropped.
  void ClearField() {
    // Walks a copy, because recycling removes entries from the in-flight list.
    for (Pellet* pellet : std::vector<Pellet*>(field->PelletsInFlight())) Gameplay::PelletField::RecyclePellet(pellet);
    for (int cy = 0; cy < 100; ++cy) {
      for (int cx = 0; cx < 100; ++cx) {
        // One lookup takes only what lies within reach of its centre, so the cell is searched
        // again until it is empty. Centring on a pellet in the cell guarantees that at least that
        // one goes. With a narrower view box, recycled field food could return to the grid and
        // keep this from finishing.
        while (!field->Cell(cx, cy).empty()) {
          for (Pellet* pellet : Collect(field->Cell(cx, cy).back()->Position)) Gameplay::PelletField::RecyclePellet(pellet);
        }
      }
    }
  }

  static Vector2 SampleAt(int i) { return {20.5f + 2.0f * static_cast<float>(i), 30.5f}; }

  // Returns a copy, so a cell read before a later drop does not change. Sample i lies in column 20
  // + 2i, which leaves a free column between samples.
  std::vector<Pellet*> SampleCell(int i) const { return field->Cell(20 + 2 * i, 30); }
};

struct LookupCase {
  Vector2 head;
  int firstColumn, lastColumn, firstRow, lastRow;  // the cells searched, inclusive
  std::size_t collected;
};

TEST_F(PelletFieldTest, CollectsOnlyFromTheTwoNearestRowsAndColumns) {
  // The fraction of each coordinate picks the second row or column: below 0.5 the lower neighbour,
  // from 0.5 up the higher one. A head at (10.4, 10.6) searches columns 9 and 10 and rows 10 and
  // 11.
  const LookupCase cases[] = {
      {{10.4f, 10.6f}, 9, 10, 10, 11, 4},
      {{10.6f, 10.4f}, 10, 11, 9, 10, 4},
      {{10.5f, 10.5f}, 10, 11, 10, 11, 4},
      // The neighbour column below 0 is dropped, not replaced by column 1, although the pellet
      // clamped into column 1 is within reach.
      {{0.45f, 1.2f}, 0, 0, 0, 1, 0},
      {{0.2f, 0.2f}, 0, 0, 0, 0, 0},
      {{99.7f, 99.7f}, 99, 99, 99, 99, 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "head (" << c.head.x << ", " << c.head.y << ")");
    // One pellet in each cell around the head, as close to the head as that cell allows; several
    // of those outside the searched cells are within reach too.
    std::vector<Pellet*> placed;
    const int hx = static_cast<int>(std::floor(c.head.x));
    const int hy = static_cast<int>(std::floor(c.head.y));
    for (int cy = std::max(hy - 1, 0); cy <= std::min(hy + 1, 99); ++cy) {
      for (int cx = std::max(hx - 1, 0); cx <= std::min(hx + 1, 99); ++cx) {
        // The inner clamp finds the point of this cell nearest to the head; the outer one repeats
        // the limit that placement applies. For a head at 0.45, the pellet meant for column 0 ends
        // up at 1.0 and so belongs to column 1.
        const float x = std::clamp(std::clamp(c.head.x, cx + 0.01f, cx + 0.99f), 1.0f, 99.0f);
        const float y = std::clamp(std::clamp(c.head.y, cy + 0.01f, cy + 0.99f), 1.0f, 99.0f);
        placed.push_back(Place({x, y}));
      }
    }
    std::set<Pellet*> expected;
    for (Pellet* pellet : placed) {
      const int cx = static_cast<int>(pellet->Position.x);
      const int cy = static_cast<int>(pellet->Position.y);
      const bool searched = cx >= c.firstColumn && cx <= c.lastColumn && cy >= c.firstRow && cy <= c.lastRow;
      // The expectation uses where the pellet landed, not the cell it was meant for. The head at
      // (99.7, 99.7) gets a pellet at (99, 99), whose squared distance of 0.98 is beyond 0.7.
      if (searched && Vector2::SqrDistance(pellet->Position, c.head) < 0.7f) expected.insert(pellet);
    }
    // Checks the test's own geometry against the table first, so a mistake in the setup is not
    // taken for a fault in the lookup.
    ASSERT_EQ(expected.size(), c.collected);

    const std::vector<Pellet*> food = Collect(c.head);

    EXPECT_EQ(std::set<Pellet*>(food.begin(), food.end()), expected);
    EXPECT_EQ(std::set<Pellet*>(field->PelletsInFlight().begin(), field->PelletsInFlight().end()), expected);
    // A pellet is either still in its cell or was collected, so the two answers must differ.
    for (Pellet* pellet : placed) EXPECT_NE(InCell(pellet), expected.contains(pellet));
    ClearField();
  }
}

TEST_F(PelletFieldTest, APelletAtExactlyTheReachIsLeftAlone) {
  const Vector2 head{20.0f, 20.0f};
  // Picked so that the squared distance rounds to exactly 0.7f, which the assertion below
  // confirms. The comparison is strict, so this pellet stays.
  const Vector2 onEdge{20.5001793f, 20.6706867f};
  ASSERT_EQ(Vector2::SqrDistance(onEdge, head), 0.7f);
  // The next float towards 0, and since y lies above the head's 20 this is the smallest possible
  // step closer.
  const Vector2 justInside{onEdge.x, std::nextafter(onEdge.y, 0.0f)};
  ASSERT_LT(Vector2::SqrDistance(justInside, head), 0.7f);
  Pellet* edge = Place(onEdge);
  Pellet* inside = Place(justInside);

  EXPECT_EQ(Collect(head), std::vector<Pellet*>{inside});
  EXPECT_TRUE(InCell(edge));
}

// Positions that are not numbers, or far outside the arena, must never index outside the grid:
// lookups find nothing and placements land on the sown area's edge.
TEST_F(PelletFieldTest, PositionsThatAreNotNumbersOrFarAwayStayInsideTheGrid) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Converting NaN or an out-of-range float to int is undefined in C++, so the field has to limit
  // a coordinate before it casts it. NaN must come out as the lower limit of 1, and infinities go
  // to the limit on their side.
  const struct {
    Vector2 At;
    Vector2 Lands;
  } cases[] = {
      {{nan, 50.0f}, {1.0f, 50.0f}},
      {{50.0f, nan}, {50.0f, 1.0f}},
      {{nan, nan}, {1.0f, 1.0f}},
      {{inf, -inf}, {99.0f, 1.0f}},
      {{3e38f, -3e38f}, {99.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At.x << "," << c.At.y);
    EXPECT_TRUE(Collect(c.At).empty());
    field->PlacePellet(c.At.x, c.At.y, nullptr, Kind::Field, Color::White());
    const auto cell = field->Cell(static_cast<int>(c.Lands.x), static_cast<int>(c.Lands.y));
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.back()->Position, c.Lands);
  }
  // Cells outside 0..99 read as empty, so callers need no range check of their own.
  EXPECT_TRUE(field->Cell(-1, 0).empty());
  EXPECT_TRUE(field->Cell(0, 100).empty());
  EXPECT_TRUE(field->Cell(100000, -100000).empty());
}

TEST_F(PelletFieldTest, SowsAboutFiveAndAHalfThousandFieldPelletsOnce) {
  scene.StartPending();
  const int sown = field->CountPellets(Kind::Field);
  // Each of the 10000 cells gets a pellet with a chance of 0.555, so 5550 are expected. The
  // standard deviation is about 50, which makes 250 a margin of five.
  EXPECT_NEAR(sown, 5550, 250);
  EXPECT_EQ(field->CountPellets(Kind::Remains), 0);

  for (int cy = 0; cy < 100; ++cy) {
    for (int cx = 0; cx < 100; ++cx) {
      for (const Pellet* pellet : field->Cell(cx, cy)) {
        EXPECT_EQ(pellet->Kind, Kind::Field);
        EXPECT_GE(pellet->Scale.x, 0.25f);
        EXPECT_LE(pellet->Scale.x, 0.45f);
        EXPECT_EQ(pellet->Scale.x, pellet->Scale.y);
        // Colour is stored as RGB, so the limits on saturation and brightness are checked after
        // converting back, with a little room for rounding.
        const Utilities::ColorHsb hsb(pellet->Tint);
        EXPECT_GE(hsb.s, 0.7f - 1e-4f);
        EXPECT_GE(hsb.b, 0.9f - 1e-4f);
        // One offset for both axes, unless an edge clamped a coordinate into 1..99.
        const auto unclamped = [](float v) { return v > 1.0f && v < 99.0f; };
        if (unclamped(pellet->Position.x) && unclamped(pellet->Position.y)) {
          EXPECT_NEAR(pellet->Position.x - static_cast<float>(cx), pellet->Position.y - static_cast<float>(cy), 1e-5f);
        }
      }
    }
  }

  // Sowing again must add nothing, or the field would double in density.
  field->SowFieldFood();
  EXPECT_EQ(field->CountPellets(Kind::Field), sown);
}

TEST_F(PelletFieldTest, SowingDrawsChanceOffsetHueSaturationValueThenScale) {
  constexpr std::uint64_t Seed = 99;
  Engine::Random::InitState(Seed);
  field->SowFieldFood();

  // Rewinds to the same seed and replays the draws in the documented order. An added, missing or
  // swapped draw shifts the ones after it, so the pellets no longer match.
  Engine::Random::InitState(Seed);
  int checked = 0;
  for (int i = 0; i < 100 && checked < 40; ++i) {
    for (int j = 0; j < 100 && checked < 40; ++j) {
      // An empty cell uses up just this one draw; the other five happen only where a pellet is
      // sown.
      if (Engine::Random::Value() > 0.555f) continue;
      const float offset = Engine::Random::Range(0.0f, 0.99f);
      const float hue = Engine::Random::Range(0.0f, 1.0f);
      const float saturation = Engine::Random::Range(0.7f, 1.0f);
      const float value = Engine::Random::Range(0.9f, 1.0f);
      const float scale = Engine::Random::Range(0.25f, 0.45f);
      const Vector2 at{std::clamp(i + offset, 1.0f, 99.0f), std::clamp(j + offset, 1.0f, 99.0f)};
      const Color tint = Utilities::ColorHsb(hue, saturation, value).ToColor();
      const auto& cell = field->Cell(static_cast<int>(at.x), static_cast<int>(at.y));
      // The cell is searched because it can hold more than one pellet: clamping moves those sown
      // in column or row 0 up to 1, beside the ones that belong there.
      const bool found = std::any_of(cell.begin(), cell.end(), [&](const Pellet* p) {
        return p->Position == at && p->Tint == tint && p->Scale == Vector2{scale, scale};
      });
      EXPECT_TRUE(found) << "cell (" << i << ", " << j << ")";
      ++checked;
    }
  }
}

TEST_F(PelletFieldTest, EatenFieldFoodReturnsOutsideTheViewAndTheCountStays) {
  scene.StartPending();
  const int sown = field->CountPellets(Kind::Field);
  // Narrowed only after sowing, so that the rest of the arena is off screen and can take the food
  // back.
  SetViewBox(35.0f, 35.0f, 65.0f, 65.0f);

  std::vector<std::pair<Pellet*, Color>> eaten;
  // Looking from cell centres empties the whole box: a corner is 0.707 away and the reach is the
  // square root of 0.7, about 0.837. About 500 pellets are expected from 900 cells. None is
  // recycled until the sweep ends, so none is collected twice.
  for (float y = 35.5f; y < 65.0f; y += 1.0f) {
    for (float x = 35.5f; x < 65.0f; x += 1.0f) {
      for (Pellet* pellet : Collect({x, y})) eaten.emplace_back(pellet, pellet->Tint);
    }
  }
  ASSERT_GT(eaten.size(), 300u);
  // The count includes pellets in flight, so eating alone does not lower it.
  EXPECT_EQ(field->CountPellets(Kind::Field), sown);

  for (const auto& [pellet, tint] : eaten) {
    Gameplay::PelletField::RecyclePellet(pellet);
    const Vector2 p = pellet->Position;
    // The new place must be outside the view and still within 1..99, so food does not pop up in
    // front of the player. The tint survives the move, while the scale need only lie in the sowing
    // range.
    EXPECT_TRUE(p.x < 35.0f || p.x > 65.0f || p.y < 35.0f || p.y > 65.0f) << p.x << ", " << p.y;
    EXPECT_TRUE(p.x >= 1.0f && p.x <= 99.0f && p.y >= 1.0f && p.y <= 99.0f);
    EXPECT_TRUE(InCell(pellet));
    EXPECT_EQ(pellet->Kind, Kind::Field);
    EXPECT_EQ(pellet->Tint, tint);
    EXPECT_GE(pellet->Scale.x, 0.25f);
    EXPECT_LE(pellet->Scale.x, 0.45f);
  }
  EXPECT_TRUE(field->PelletsInFlight().empty());
  // The spare pool is for remains; field food goes straight back to the grid.
  EXPECT_TRUE(field->SpareRemains().empty());
  EXPECT_EQ(field->CountPellets(Kind::Field), sown);
}

TEST_F(PelletFieldTest, FieldFoodWithNowhereOffScreenToGoIsDropped) {
  Place({50.5f, 50.5f});
  const std::vector<Pellet*> food = Collect({50.5f, 50.5f});
  ASSERT_EQ(food.size(), 1u);

  // The start-up view box covers the whole arena, so every try lands on screen.
  Gameplay::PelletField::RecyclePellet(food[0]);

  // The pellet ends up in none of the three places: not the grid, not in flight and not in the
  // spare pool. This is the one case here where the field's food count drops.
  EXPECT_EQ(field->CountPellets(Kind::Field), 0);
  EXPECT_TRUE(field->PelletsInFlight().empty());
  EXPECT_TRUE(field->SpareRemains().empty());
}

TEST_F(PelletFieldTest, EatenRemainsWaitInTheSparePoolForTheNextDrop) {
  Place({30.5f, 30.5f}, Kind::Remains);
  const std::vector<Pellet*> food = Collect({30.5f, 30.5f});
  ASSERT_EQ(food.size(), 1u);

  Gameplay::PelletField::RecyclePellet(food[0]);
  EXPECT_EQ(field->SpareRemains(), std::vector<Pellet*>{food[0]});
  EXPECT_TRUE(field->PelletsInFlight().empty());
  EXPECT_EQ(field->CountPellets(Kind::Remains), 0);

  const Gameplay::SnakeActor* snake = AddSnake({40.0f, 40.0f}, 10, false);
  Gameplay::PelletField::DropBoostPellet(*snake, {40.5f, 40.5f});
  EXPECT_TRUE(field->SpareRemains().empty());
  ASSERT_EQ(field->Cell(40, 40).size(), 1u);
  // The same object comes back, which proves that the drop took the spare and did not create a new
  // pellet.
  EXPECT_EQ(field->Cell(40, 40)[0], food[0]);
  EXPECT_EQ(food[0]->Position, (Vector2{40.5f, 40.5f}));
}

TEST_F(PelletFieldTest, DeathFoodPerSampleGrowsWithTheScore) {
  struct ScoreCase {
    int score;
    std::size_t perSample;
  };
  // The thresholds are exclusive: 3000 still gives 4 per sample and 3001 gives 5. The same holds
  // at 5000 and 10000.
  const ScoreCase cases[] = {{1000, 4}, {3000, 4}, {3001, 5}, {5000, 5}, {5001, 6}, {10000, 6}, {10001, 7}};
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.score);
    Gameplay::SnakeActor* snake = CorpseWithSamples(5, c.score);
    // Remains from earlier cases stay in the same cells, so only the difference counts.
    const int before = field->CountPellets(Kind::Remains);

    Gameplay::PelletField::DropDeathPellets(*snake);

    EXPECT_EQ(field->CountPellets(Kind::Remains) - before, static_cast<int>(5 * c.perSample));
    for (int i = 0; i < 5; ++i) {
      const std::vector<Pellet*> cell = SampleCell(i);
      // New pellets are appended to their cell, so this case's share is the last perSample
      // entries.
      const std::vector<Pellet*> dropped(cell.end() - static_cast<std::ptrdiff_t>(c.perSample), cell.end());
      for (const Pellet* pellet : dropped) {
        EXPECT_EQ(pellet->Kind, Kind::Remains);
        EXPECT_LE(std::abs(pellet->Position.x - SampleAt(i).x), 0.005f + 1e-6f);
        EXPECT_LE(std::abs(pellet->Position.y - SampleAt(i).y), 0.005f + 1e-6f);
        EXPECT_GE(pellet->Scale.x, 0.5f);
        EXPECT_LE(pellet->Scale.x, 0.66f);
      }
    }
  }
}

TEST_F(PelletFieldTest, PlainDeathFoodBlendsTheTwoColoursOncePerSample) {
  Gameplay::SnakeActor* snake = CorpseWithSamples(6, 500);
  snake->BaseColor = {1.0f, 0.0f, 0.0f, 1.0f};
  snake->AccentColor = {0.0f, 0.0f, 1.0f, 1.0f};

  Gameplay::PelletField::DropDeathPellets(*snake);

  std::set<float> blends;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(SampleCell(i).size(), 4u);
    const Color first = SampleCell(i)[0]->Tint;
    // Blending pure red with pure blue leaves red + blue = 1 and no green, so the blue channel is
    // the blend factor itself.
    EXPECT_NEAR(first.r + first.b, 1.0f, 1e-5f);
    EXPECT_EQ(first.g, 0.0f);
    for (const Pellet* pellet : SampleCell(i)) EXPECT_EQ(pellet->Tint, first);
    blends.insert(first.b);
  }
  // Six different factors show that the blend is drawn anew for each sample and not once for the
  // whole snake.
  EXPECT_EQ(blends.size(), 6u);
}

TEST_F(PelletFieldTest, PatternedDeathFoodCyclesThePatternFromTheHead) {
  Gameplay::SnakeActor* snake = CorpseWithSamples(5, 500);
  const Color pattern[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  snake->PatternColors.assign(std::begin(pattern), std::end(pattern));

  Gameplay::PelletField::DropDeathPellets(*snake);

  // Five samples over three colours give red, green, blue, red, green, with all pellets of a
  // sample alike.
  for (int i = 0; i < 5; ++i) {
    for (const Pellet* pellet : SampleCell(i)) EXPECT_EQ(pellet->Tint, pattern[i % 3]) << "sample " << i;
  }
}

TEST_F(PelletFieldTest, OnlyDeathsNearTheViewLeaveFood) {
  struct ViewCase {
    const char* name;
    float minX, minY, maxX, maxY;
    bool drops;
  };
  // The corpse's Near box is 18.5..31.5 x 29..32.
  const ViewCase cases[] = {
      {"view overlapping", 25.0f, 25.0f, 45.0f, 45.0f, true},
      {"view to the right, sharing an edge", 31.5f, 25.0f, 50.0f, 45.0f, true},
      {"view above, sharing an edge", 0.0f, 32.0f, 50.0f, 60.0f, true},
      {"view just to the right", 31.51f, 25.0f, 50.0f, 45.0f, false},
      {"view just to the left", 0.0f, 25.0f, 18.49f, 45.0f, false},
      {"view just below", 0.0f, 0.0f, 50.0f, 28.99f, false},
      {"view just above", 0.0f, 32.01f, 50.0f, 60.0f, false},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetViewBox(c.minX, c.minY, c.maxX, c.maxY);
    Gameplay::SnakeActor* snake = CorpseWithSamples(5, 500);
    const int before = field->CountPellets(Kind::Remains);
    Gameplay::PelletField::DropDeathPellets(*snake);
    // A score of 500 gives 4 pellets for each of the 5 samples, hence 20.
    EXPECT_EQ(field->CountPellets(Kind::Remains) - before, c.drops ? 20 : 0);
  }

  SetViewBox(-WideView, -WideView, WideView, WideView);
  Gameplay::SnakeActor* bodiless = CorpseWithSamples(0, 500);
  Gameplay::PelletField::DropDeathPellets(*bodiless);
  // The three overlapping views left 3 * 20 = 60; a snake without body samples adds nothing.
  EXPECT_EQ(field->CountPellets(Kind::Remains), 60);
}

TEST_F(PelletFieldTest, BoostFoodSkipsTheFarEdgesAndTheUnsetTailPosition) {
  struct DropCase {
    Vector2 at;
    bool dropped;
    Vector2 placedAt;
  };
  // Drops at 99.99 are refused, while 99.98 is accepted and clamped to 99. The low side has no
  // such refusal: x = -5 is simply moved to 1. The entry at (0, 1000) stands for a tail position
  // that was not set.
  const DropCase cases[] = {
      {{99.99f, 50.0f}, false, {}},
      {{50.0f, 99.99f}, false, {}},
      {{0.0f, 1000.0f}, false, {}},
      {{99.98f, 50.0f}, true, {99.0f, 50.0f}},
      {{-5.0f, 20.5f}, true, {1.0f, 20.5f}},
      {{42.25f, 42.75f}, true, {42.25f, 42.75f}},
  };
  const Gameplay::SnakeActor* snake = AddSnake({50.0f, 50.0f}, 100, false);
  for (const DropCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.at.x << ", " << c.at.y << ")");
    const int before = field->CountPellets(Kind::Remains);
    Gameplay::PelletField::DropBoostPellet(*snake, c.at);
    EXPECT_EQ(field->CountPellets(Kind::Remains) - before, c.dropped ? 1 : 0);
    if (!c.dropped) continue;
    const auto& cell = field->Cell(static_cast<int>(c.placedAt.x), static_cast<int>(c.placedAt.y));
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.back()->Position, c.placedAt);
  }
}

TEST_F(PelletFieldTest, BoostFoodTakesABlendOrTheLastPatternColour) {
  Gameplay::SnakeActor* snake = AddSnake({50.0f, 50.0f}, 100, false);
  snake->BaseColor = {1.0f, 0.0f, 0.0f, 1.0f};
  snake->AccentColor = {0.0f, 0.0f, 1.0f, 1.0f};
  Gameplay::PelletField::DropBoostPellet(*snake, {20.5f, 20.5f});
  const Color plain = field->Cell(20, 20).back()->Tint;
  EXPECT_NEAR(plain.r + plain.b, 1.0f, 1e-5f);

  snake->PatternColors = {{0, 1, 0, 1}, {1, 1, 0, 1}};
  // Differs from both pattern entries and from any blend of the two body colours, so a match can
  // come only from this field.
  snake->LastPatternColor = {0.25f, 0.5f, 0.75f, 1.0f};
  Gameplay::PelletField::DropBoostPellet(*snake, {21.5f, 20.5f});
  EXPECT_EQ(field->Cell(21, 20).back()->Tint, snake->LastPatternColor);
}

class PelletFieldDrawingTest : public PelletFieldTest {
 protected:
  PelletFieldDrawingTest() {
    Engine::GameObject* object = scene.CreateObject("Main Camera");
    object->GetTransform().SetPosition({50.0f, 50.0f, -10.0f});
    object->AddComponent<Engine::Camera>()->OrthographicSize = 5.0f;
  }

  // A set merges views at the same point, so the number of views shown is checked separately with
  // ShownCount.
  std::set<std::pair<float, float>> ShownPoints() const {
    std::set<std::pair<float, float>> shown;
    for (const Engine::SpriteRenderer* view : field->PelletViews()) {
      const Vector3 p = view->GetTransform().Position();
      if (p != Parked) shown.insert({p.x, p.y});
    }
    return shown;
  }

  std::size_t ShownCount() const {
    return static_cast<std::size_t>(std::count_if(field->PelletViews().begin(), field->PelletViews().end(),
                                                  [](const Engine::SpriteRenderer* view) {
                                                    return view->GetTransform().Position() != Parked;
                                                  }));
  }

  // Exact comparison works because a view takes over its pellet's position unchanged, at z = 0.
  const Engine::SpriteRenderer* ViewAt(Vector2 at) const {
    for (const Engine::SpriteRenderer* view : field->PelletViews()) {
      if (view->GetTransform().Position() == Vector3{at.x, at.y, 0.0f}) return view;
    }
    return nullptr;
  }
};

TEST_F(PelletFieldDrawingTest, CameraWindowIsTheOrthographicRectangle) {
  const Engine::Rect window = Gameplay::PelletField::CameraWorldBounds();
  // Half the height times the aspect ratio: 5 * 1280 / 720 is about 8.89, so the window starts
  // near x = 41.11.
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  EXPECT_FLOAT_EQ(window.x, 50.0f - halfWidth);
  EXPECT_FLOAT_EQ(window.y, 45.0f);
  EXPECT_FLOAT_EQ(window.width, 2.0f * halfWidth);
  EXPECT_FLOAT_EQ(window.height, 10.0f);
}

TEST_F(PelletFieldDrawingTest, DrawsTheWindowCellsAndThePelletsInFlight) {
  // The 500 views exist before anything is drawn and are all parked.
  ASSERT_EQ(field->PelletViews().size(), 500u);
  EXPECT_EQ(ShownCount(), 0u);

  // The window spans x 41.1..58.9 and y 45..55: whole cells 41..58 by 45..55 are drawn.
  field->PlacePellet(41.05f, 50.0f, nullptr, Kind::Field, {1, 0, 0, 1});
  // Above the window's top edge at 55 but inside row 55, so it is drawn: the cut is made by cell,
  // not by exact position.
  field->PlacePellet(58.95f, 55.9f, nullptr, Kind::Remains, {0, 1, 0, 1});
  // These four lie in the first cells beyond each side: columns 40 and 59, rows 44 and 56.
  field->PlacePellet(40.95f, 50.0f, nullptr, Kind::Field, Color::White());
  field->PlacePellet(59.05f, 50.0f, nullptr, Kind::Field, Color::White());
  field->PlacePellet(50.0f, 44.9f, nullptr, Kind::Field, Color::White());
  field->PlacePellet(50.0f, 56.1f, nullptr, Kind::Field, Color::White());
  field->PlacePellet(10.5f, 10.5f, nullptr, Kind::Field, {0, 0, 1, 1});
  // In flight now and far from the window. Pellets in flight are drawn wherever they are, so this
  // one must still appear.
  ASSERT_EQ(Collect({10.5f, 10.5f}).size(), 1u);

  field->DrawPellets();

  EXPECT_EQ(ShownPoints(), (std::set<std::pair<float, float>>{{41.05f, 50.0f}, {58.95f, 55.9f}, {10.5f, 10.5f}}));
  EXPECT_EQ(ShownCount(), 3u);
  const Engine::SpriteRenderer* remains = ViewAt({58.95f, 55.9f});
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->Tint, (Color{0, 1, 0, 1}));
  const Pellet* drawn = field->Cell(58, 55).back();
  EXPECT_EQ(remains->GetTransform().LocalScale(), (Vector3{drawn->Scale.x, drawn->Scale.y, 0.0f}));
  const Engine::SpriteRenderer* flying = ViewAt({10.5f, 10.5f});
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ(flying->Tint, (Color{0, 0, 1, 1}));
}

TEST_F(PelletFieldDrawingTest, TheViewPoolGrowsOnDemandAndParksWhatIsUnused) {
  for (int i = 0; i < 700; ++i) {
    // Ten columns by seventy rows, 0.1 apart, fill x 45.5..54.5 and y 46..52.9. All 700 lie inside
    // the window and outnumber the 500 ready-made views.
    const float x = 45.5f + static_cast<float>(i % 10);
    const float y = 46.0f + static_cast<float>(i / 10) * 0.1f;
    Place({x, y}, Kind::Remains);
  }

  field->DrawPellets();
  EXPECT_EQ(field->PelletViews().size(), 700u);
  EXPECT_EQ(ShownCount(), 700u);

  ClearField();
  field->DrawPellets();
  // The pool does not shrink again; its surplus views are parked for later frames.
  EXPECT_EQ(field->PelletViews().size(), 700u);
  EXPECT_EQ(ShownCount(), 0u);
}

class PelletFieldArenaTest : public ArenaFixture {};

TEST_F(PelletFieldArenaTest, TheArenaEatsWithoutLosingFieldFoodOrStrayPellets) {
  // The first frame starts the field, which sows it, so the count must be taken afterwards.
  Frames(1);
  Gameplay::PelletField* field = arena.PelletField;
  const int sown = field->CountPellets(Kind::Field);
  ASSERT_GT(sown, 5000);
  // Bots under the camera eat with the flight animation, the others without.
  LookAt({50.0f, 50.0f});
  std::vector<Gameplay::SnakeActor*> bots;
  for (int i = 0; i < 8; ++i) {
    bots.push_back(AddBot({30.0f + 6.0f * static_cast<float>(i), 50.0f + (i % 2 == 0 ? 1.0f : -1.0f)}, 45.0f * i, 10));
  }

  Frames(600);

  int eaten = 0;
  // Only bots still on the director's list add to the total, and their starting score of 10 is
  // taken off.
  for (const Gameplay::SnakeActor* snake : director->Snakes) {
    if (std::find(bots.begin(), bots.end(), snake) != bots.end()) eaten += snake->Score - 10;
  }
  EXPECT_GT(eaten, 20);
  // Eaten field food is either in flight, which counts, or back on the grid, so the total has to
  // match the number sown exactly.
  EXPECT_EQ(field->CountPellets(Kind::Field), sown);
  // Everything in flight is on its way into some living head.
  std::size_t flying = 0;
  for (const Gameplay::SnakeActor* snake : director->Snakes) {
    for (const auto& record : snake->head->Consumptions()) flying += record.Active ? 1 : 0;
  }
  // Each active record in a head accounts for one pellet in flight. A surplus on the left would be
  // a pellet that no head is going to finish eating and recycle.
  EXPECT_EQ(field->PelletsInFlight().size(), flying);
}

}  // namespace
