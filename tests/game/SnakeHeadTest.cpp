/*
 * Checks how a snake's head eats pellets and how its pupils turn, against a real pellet field and
 * with time advanced by hand. In the eating tests, pellets are laid and collected through Bite,
 * handed to ConsumePellets, then moved by AnimateConsumption until they reach the head or
 * ReleaseConsumedPellets cuts the flight short. The tests follow each pellet through the head's
 * consumption records, the field's in-flight list and the place it ends up. The pupil tests use a
 * bare head with two child transforms and need Time advanced before each update.
 */
#include "Gameplay/SnakeHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/GameFlowController.h"
#include "PelletFieldFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Gameplay::Pellet;
using Gameplay::PelletField;
using Gameplay::SnakeActor;
using Gameplay::SnakeHead;
using Kind = Gameplay::Pellet::PelletKind;

// The fixture sets the view box to 40..60 on both axes, so this is its centre and (20, 20) lies
// outside on both.
constexpr Vector2 OnScreen{50.0f, 50.0f};
constexpr Vector2 OffScreen{20.0f, 20.0f};

class SnakeHeadTest : public PelletFieldFixture {
 protected:
  SnakeHeadTest() { SetViewBox(40.0f, 40.0f, 60.0f, 60.0f); }

  // Lays `count` pellets within reach of `at` and collects them, as the feeding step does.
  std::vector<Pellet*> Bite(Vector2 at, int count, Kind kind = Kind::Field) {
    // The pellets lie on a short diagonal: for three, the offsets from `at` are (0.2, 0), (0.1,
    // 0.1) and (0, 0.2). All stay within 0.2 of it, well inside the collecting reach.
    for (int i = 0; i < count; ++i) {
      const float offset = 0.1f * static_cast<float>(i);
      field->PlacePellet(at.x + 0.2f - offset, at.y + offset, nullptr, kind, Engine::Color::White());
    }
    std::vector<Pellet*> food;
    field->CollectPelletsNear(food, at);
    // An exact count also proves that no stray pellet was near, which would throw off the scores
    // the tests expect.
    EXPECT_EQ(food.size(), static_cast<std::size_t>(count));
    return food;
  }

  static int ActiveRecords(const SnakeHead& head) {
    const auto& records = head.Consumptions();
    // Finished records stay in the list with Active cleared, so its size says nothing about how
    // many pellets are flying.
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.Active; }));
  }
};

TEST_F(SnakeHeadTest, EatingOnScreenAnimatesAndOffScreenCreditsAtOnce) {
  struct EatCase {
    bool isPlayer;
    Vector2 head;
    int animated;
  };
  const EatCase cases[] = {
      {true, OnScreen, 3},
      {false, OnScreen, 3},
      {true, OffScreen, 0},
      {false, OffScreen, 0},
      // The view box edges count as on screen.
      {true, {60.0f, 40.0f}, 3},
  };
  for (const EatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isPlayer ? "player" : "bot") << " at (" << c.head.x << ", " << c.head.y << ")");
    SnakeActor* snake = AddSnake(c.head, 100, c.isPlayer);
    const std::vector<Pellet*> food = Bite(c.head, 3);

    snake->head->ConsumePellets(food);

    // Each pellet is worth one point, credited at the bite and not on arrival: the score is 103
    // even while three pellets are still flying.
    EXPECT_EQ(snake->Score, 103);
    EXPECT_FLOAT_EQ(snake->Length, SnakeActor::LengthForScore(103, c.isPlayer));
    EXPECT_FLOAT_EQ(snake->Scale, SnakeActor::ScaleForScore(103));
    EXPECT_EQ(ActiveRecords(*snake->head), c.animated);
    EXPECT_EQ(static_cast<int>(field->PelletsInFlight().size()), c.animated);
    if (c.animated == 0) {
      // Recycled at once: back in the field, away from the view.
      for (const Pellet* pellet : food) {
        const Vector2 p = pellet->Position;
        EXPECT_TRUE(p.x < 40.0f || p.x > 60.0f || p.y < 40.0f || p.y > 60.0f);
      }
    }
    // Lands what is still flying, so that the next case counts only its own pellets in the field's
    // shared in-flight list.
    snake->head->ReleaseConsumedPellets();
  }
}

TEST_F(SnakeHeadTest, PelletsFlyIntoTheMovingHeadWithinHalfASecond) {
  SnakeActor* snake = AddSnake(OnScreen, 10, false);
  const std::vector<Pellet*> food = Bite(OnScreen, 2, Kind::Remains);
  std::vector<Vector2> starts;
  for (const Pellet* pellet : food) starts.push_back(pellet->Position);
  snake->head->ConsumePellets(food);

  // A flight lasts 0.5 s, so each 0.125 s frame adds a quarter: 0.25, 0.5, 0.75. The head moves
  // before the pellets are animated, as they aim at where it is now.
  for (int frame = 1; frame <= 3; ++frame) {
    Engine::Time::Advance(0.125);
    snake->HeadPosition += Vector2{0.4f, 0.1f};
    snake->head->AnimateConsumption();
    const float progress = 0.25f * static_cast<float>(frame);
    for (std::size_t i = 0; i < food.size(); ++i) {
      // The line is drawn from the fixed start to the current head, not from the pellet's last
      // position, so progress 1 lands exactly on the head however it has moved.
      const Vector2 expected = starts[i] + (snake->HeadPosition - starts[i]) * progress;
      EXPECT_NEAR(food[i]->Position.x, expected.x, 1e-5f) << "frame " << frame;
      EXPECT_NEAR(food[i]->Position.y, expected.y, 1e-5f) << "frame " << frame;
    }
  }
  EXPECT_EQ(ActiveRecords(*snake->head), 2);

  // The fourth step brings the total to 0.5 s. The same call that finishes the flight must end the
  // records and hand the remains to the spare list.
  Engine::Time::Advance(0.125);
  snake->head->AnimateConsumption();

  EXPECT_EQ(ActiveRecords(*snake->head), 0);
  EXPECT_TRUE(field->PelletsInFlight().empty());
  EXPECT_EQ(field->SpareRemains().size(), 2u);
  for (const Pellet* pellet : food) {
    EXPECT_NEAR(pellet->Position.x, snake->HeadPosition.x, 1e-5f);
    EXPECT_NEAR(pellet->Position.y, snake->HeadPosition.y, 1e-5f);
  }
}

TEST_F(SnakeHeadTest, FinishedRecordsAreReused) {
  SnakeActor* snake = AddSnake(OnScreen, 10, false);
  snake->head->ConsumePellets(Bite(OnScreen, 3, Kind::Remains));
  // Each call adds the current frame's 0.25 s to the flight, so two calls without advancing time
  // again make up the full 0.5 s.
  Engine::Time::Advance(0.25);
  snake->head->AnimateConsumption();
  snake->head->AnimateConsumption();
  ASSERT_EQ(ActiveRecords(*snake->head), 0);

  snake->head->ConsumePellets(Bite(OnScreen, 2, Kind::Remains));

  // Three records were made by the first bite; the second takes over two of them instead of
  // growing the list to five. The score is 10 + 3 + 2.
  EXPECT_EQ(snake->head->Consumptions().size(), 3u);
  EXPECT_EQ(ActiveRecords(*snake->head), 2);
  EXPECT_EQ(snake->Score, 15);
}

TEST_F(SnakeHeadTest, ReleaseRecyclesEveryPelletStillInFlight) {
  SnakeActor* snake = AddSnake(OnScreen, 10, false);
  std::vector<Pellet*> food = Bite(OnScreen, 2, Kind::Field);
  const std::vector<Pellet*> remains = Bite(OnScreen + Vector2{3.0f, 0.0f}, 2, Kind::Remains);
  food.insert(food.end(), remains.begin(), remains.end());
  snake->head->ConsumePellets(food);
  // A quarter of the way in, both kinds are still flying when they are released.
  Engine::Time::Advance(0.125);
  snake->head->AnimateConsumption();

  snake->head->ReleaseConsumedPellets();

  EXPECT_EQ(ActiveRecords(*snake->head), 0);
  EXPECT_TRUE(field->PelletsInFlight().empty());
  // Release sorts by kind: remains go to the spare list, field pellets back into the field. The
  // score stays at 10 + 4, since the bite already paid for them.
  EXPECT_EQ(field->SpareRemains().size(), 2u);
  EXPECT_EQ(field->CountPellets(Kind::Field), 2);
  EXPECT_EQ(snake->Score, 14);
}

class SnakeHeadPupilTest : public PelletFieldFixture {
 protected:
  static constexpr Vector3 LeftRest{0.1f, 0.12f, -0.01f};
  static constexpr Vector3 RightRest{0.1f, -0.12f, -0.01f};

  SnakeHeadPupilTest() {
    Engine::GameObject* object = scene.CreateObject("Head");
    head = object->AddComponent<SnakeHead>();
    // The pupils are children of the head, so their local positions are offsets in its frame and
    // only the look angle relative to the heading moves them.
    left = &scene.CreateObject("LeftPupil", object)->GetTransform();
    right = &scene.CreateObject("RightPupil", object)->GetTransform();
    left->SetLocalPosition(LeftRest);
    right->SetLocalPosition(RightRest);
    head->leftPupil = left;
    head->rightPupil = right;
  }

  // Frames of 1/60 s with the same angles.
  void Run(int frames, float headAngle, float lookAngle) {
    for (int i = 0; i < frames; ++i) {
      Engine::Time::Advance(1.0 / 60.0);
      head->UpdatePupils(headAngle, lookAngle);
    }
  }

  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
  }

  SnakeHead* head = nullptr;
  Engine::Transform* left = nullptr;
  Engine::Transform* right = nullptr;
};

TEST_F(SnakeHeadPupilTest, PupilsGlanceTowardTheLookAngleAndSettle) {
  // 90 degrees to the left of the heading: each rest position turns a quarter turn.
  const Vector3 leftTarget{-0.12f, 0.1f, -0.01f};
  const Vector3 rightTarget{0.12f, 0.1f, -0.01f};

  // From 300 to 30 degrees the short way is +90, not -270, so the difference has to wrap. A
  // quarter turn takes (x, y) to (-y, x): (0.1, 0.12) becomes (-0.12, 0.1).
  Run(1, 300.0f, 30.0f);
  // Easing at a rate of 20 per second covers about 28 % of the remaining way in one 1/60 s frame.
  const float k = 1.0f - std::exp(-20.0f / 60.0f);
  ExpectNear(left->LocalPosition(), LeftRest + (leftTarget - LeftRest) * k, 1e-5f);

  // After 15 frames in all, exp(-5), or 0.7 %, of the 0.22 distance is left: about 0.0015, inside
  // the tolerance.
  Run(14, 300.0f, 30.0f);
  ExpectNear(left->LocalPosition(), leftTarget, 0.003f);
  ExpectNear(right->LocalPosition(), rightTarget, 0.003f);

  // Looking straight ahead again returns to the rest positions remembered at first use.
  Run(15, 30.0f, 30.0f);
  ExpectNear(left->LocalPosition(), LeftRest, 0.003f);
  ExpectNear(right->LocalPosition(), RightRest, 0.003f);
}

TEST_F(SnakeHeadPupilTest, NothingMovesWhileAPupilIsMissing) {
  head->rightPupil = nullptr;
  Run(10, 0.0f, 90.0f);
  EXPECT_EQ(left->LocalPosition(), LeftRest);

  // The rest positions are taken only once both pupils exist.
  left->SetLocalPosition({0.2f, 0.0f, 0.0f});
  head->rightPupil = right;
  // With equal angles the target is the rest position itself, so one remembered during the earlier
  // ten frames would pull the left pupil back to (0.1, 0.12).
  Run(30, 0.0f, 0.0f);
  ExpectNear(left->LocalPosition(), {0.2f, 0.0f, 0.0f}, 1e-6f);
}

}  // namespace
