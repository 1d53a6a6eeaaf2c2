/*
 * Drives an arena frame by frame and checks what the match director does to snakes, pellets,
 * camera and game state. Many tests follow one path: let snakes move until their bodies stretch
 * out, freeze time, put heads at exact points, run one more frame and read the outcome. The order
 * matters, because a body laid out by movement needs running time, while exact distances hold only
 * once nothing moves. Tests that loop over cases in one arena mark leftover snakes dead and run a
 * frame, so that the next case meets none of them.
 */
#include "Core/MatchDirector.h"
#include "Gameplay/AI/BotBrain.h"
#include "UI/Controls/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "ArenaFixture.h"
#include "SnakePlacement.h"
#include "Settings/PlayerPrefsKeys.h"
#include "Gameplay/AI/BotBehaviour.h"
#include "Gameplay/Pellet.h"
#include "Gameplay/SnakeSegment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/TextMesh.h"

namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::SnakeActor;
using Kind = Gameplay::Pellet::PelletKind;

// One frame in seconds, used to turn a speed into the distance covered in a single step.
constexpr float Frame = 1.0f / 60.0f;

// A behaviour that only remembers whom its bot swerved from.
class RecordingBehaviour : public Gameplay::AI::BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void OnAvoid(SnakeActor& other) override { avoided.push_back(&other); }
  // The same bot may appear repeatedly, once for each reaction, so the size counts reactions and
  // not distinct neighbours.
  std::vector<SnakeActor*> avoided;
};

// Degrees from atan2, so the result lies in -180 to 180, with 0 along +x and 90 along +y. Compare
// it with a heading in 0 to 360 through DeltaAngle: from (50, 50) to the origin it gives -135,
// which is the same direction as 225.
float HeadingTo(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * Engine::Mathf::Rad2Deg; }

class MatchDirectorTest : public ArenaFixture {
 protected:
  // A bot that never turns, so that once it has run its own length its body is a straight line.
  SnakeActor* Bot(Vector2 at, float heading, int score = 0) {
    SnakeActor* bot = AddBot(at, heading, score);
    bot->TurnRateScale = 0;
    return bot;
  }

  // Sets the playing state before the spawn, then overwrites both the heading and its target.
  // Changing just one of them would leave the player turning from the direction that the spawn
  // chose.
  SnakeActor* StartPlayer(Vector2 at, float heading, int score = 0) {
    GameFlowController::SetState(GameState::Playing);
    director->SpawnPlayer("Player", score, false);
    SnakeActor* player = director->Arena.Player;
    player->Heading = player->TargetHeading = heading;
    Place(player, at);
    return player;
  }

  // From here on frames take no time: nothing moves, but every pass still runs.
  static void Freeze() { Engine::Time::SetTimeScale(0); }

  // Snakes that die are destroyed within the frame, so tests only compare pointers afterwards.
  bool InArena(const SnakeActor* snake) const {
    return std::find(director->Arena.Snakes.begin(), director->Arena.Snakes.end(), snake) != director->Arena.Snakes.end();
  }

  // The fixture owns the recorder and the bot gets a raw pointer. Holding each one in a unique_ptr
  // keeps its address fixed when the vector grows, so earlier pointers and returned references
  // stay valid.
  RecordingBehaviour& Record(SnakeActor* bot) {
    recorders.push_back(std::make_unique<RecordingBehaviour>(*bot));
    bot->SetBehaviour(recorders.back().get());
    return *recorders.back();
  }

  int Remains() const { return arena.PelletField->CountPellets(Kind::Remains); }

  Vector3 CameraPosition() const { return arena.Camera->GetTransform().Position(); }

  std::vector<std::unique_ptr<RecordingBehaviour>> recorders;
};

// The cases come in pairs on either side of a boundary: at score 0 a bot beside sample 6 lives and
// one beside sample 7 dies. At score 100 boosting moves that boundary from between 5 and 6 to
// between 7 and 8.
struct SkipCase {
  int playerScore;
  bool boosting;
  int sample;  // the player's body sample the bot's head lands next to
  bool botDies;
};

class PlayerSkipTest : public MatchDirectorTest, public ::testing::WithParamInterface<SkipCase> {};

// The bot's head lands 0.3 toward the player's head and 0.3 aside from the sample: within the kill
// radius of that sample, outside that of the sample behind it.
TEST_P(PlayerSkipTest, BotsPassThroughTheSamplesRightBehindThePlayersHead) {
  const SkipCase c = GetParam();
  Frames(1);
  SnakeActor* player = StartPlayer({40, 50}, 0, c.playerScore);
  SnakeActor* bot = Bot({70, 80}, 270);
  Frames(90);
  Freeze();
  Frames(1);
  // Food eaten during the 90 moving frames may have changed the scores. Score sets the scale, and
  // the scale sets both kill radius and skip count, so both are put back and a frozen frame
  // applies them before anything is placed.
  SetScore(player, c.playerScore);
  SetScore(bot, 0);
  Frames(1);
  ASSERT_EQ(player->Score, c.playerScore);
  // An offset of 0.3 on both axes is a distance of about 0.424, inside the kill radius of 0.245 *
  // (1 + 1) = 0.49 for two snakes of scale 1.
  Place(bot, player->BodyPath[static_cast<std::size_t>(c.sample)] + Vector2{0.3f, 0.3f});
  // The player asks for boost through its steering intent, which the director applies every frame.
  director->Arena.PlayerSteering.Boost = c.boosting;
  player->IsBoosting = c.boosting;

  Frames(1);

  EXPECT_TRUE(InArena(player));
  EXPECT_EQ(InArena(bot), !c.botDies);
  EXPECT_EQ(player->Kills, c.botDies ? 1 : 0);
}

// Scale 1 skips 6 and 8 samples; scale 1.04 skips 5 and 7.
INSTANTIATE_TEST_SUITE_P(Boundaries, PlayerSkipTest,
                         ::testing::Values(SkipCase{0, false, 6, false}, SkipCase{0, false, 7, true},
                                           SkipCase{100, false, 5, false}, SkipCase{100, false, 6, true},
                                           SkipCase{100, true, 7, false}, SkipCase{100, true, 8, true}));

// The walked head sits at (50, 50) and the tested one `gap` to its right. At headings 0 and 180
// both close in equally, which is the tie. At 90 and 180 only the tested head approaches, so it
// dies; at 0 and 90 only the walked one does. Gaps of 0.3 and 0.45 are both below the 0.49 kill
// radius at scale 1.
struct HeadOnCase {
  const char* name;
  float walkedHeading;  // the earlier list entry, whose body the other head walks first
  float testedHeading;
  float gap;
  bool walkedDies;
};

TEST_F(MatchDirectorTest, HeadOnTouchesKillTheOneApproachingFasterAndTiesKillTheWalkedBody) {
  const HeadOnCase cases[] = {
      {"exact head-on tie", 0, 180, 0.3f, true},
      {"tested head drives into a sideways head", 90, 180, 0.45f, false},
      {"walked head drives into a sideways head", 0, 90, 0.45f, true},
  };
  for (const HeadOnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left time frozen, and the new bots have to travel for 60 frames to
    // straighten their bodies.
    Engine::Time::SetTimeScale(1);
    SnakeActor* walked = Bot({20, 20}, c.walkedHeading);
    SnakeActor* tested = Bot({20, 80}, c.testedHeading);
    Frames(60);
    Freeze();
    SetScore(walked, 0);
    SetScore(tested, 0);
    Place(walked, {50, 50});
    Place(tested, {50 + c.gap, 50});

    Frames(1);

    SnakeActor* survivor = c.walkedDies ? tested : walked;
    ASSERT_TRUE(InArena(survivor));
    EXPECT_FALSE(InArena(c.walkedDies ? walked : tested));
    EXPECT_EQ(survivor->Kills, 1);
    // Removes the survivor too. The next case relies on its two bots being the only list entries,
    // with the walked one first.
    for (SnakeActor* snake : director->Arena.Snakes) snake->IsDead = true;
    Frames(1);
    ASSERT_TRUE(director->Arena.Snakes.empty());
  }
}

// The earlier bot faces right from (52, 50) and the later one faces up from (50, 52), so both
// bodies trail back through (50, 50), where the third head is put. One death must give one kill,
// and the body nearer the end of the list gets it.
TEST_F(MatchDirectorTest, AHeadOnTwoBodiesDiesOnceCreditedToTheLaterEntry) {
  SnakeActor* earlier = Bot({20, 20}, 0);
  SnakeActor* later = Bot({20, 80}, 90);
  SnakeActor* head = Bot({80, 80}, 225);
  Frames(60);
  Freeze();
  Place(earlier, {52, 50});
  Place(later, {50, 52});
  Place(head, {50, 50});

  Frames(1);

  EXPECT_FALSE(InArena(head));
  EXPECT_EQ(later->Kills, 1);
  EXPECT_EQ(earlier->Kills, 0);
  EXPECT_EQ(director->Arena.Snakes.size(), 2u);
}

struct PlayerDeathCase {
  const char* name;
  bool onBody;
  // The complete cause for the wall, but just a prefix for a bot, to which the test appends the
  // skill name of the killer.
  const char* cause;
};

TEST_F(MatchDirectorTest, HeadsAndPlatesOfSnakesOffScreenAreParkedOutsideTheArena) {
  LookAt({50, 50});
  SnakeActor* away = AddBot({85, 85}, 0, 100);
  SnakeActor* near = AddBot({50, 50}, 0, 100);
  Frames(2);
  // The walls stand at 0 and 100, so the 10 units of margin make sure that a parked object is far
  // outside and not merely past an edge.
  const auto inArena = [](Vector3 p) { return p.x > -10 && p.x < 110 && p.y > -10 && p.y < 110; };
  const Engine::GameObject* awayHead = away->GetGameObject().FindChild("Head");
  ASSERT_NE(awayHead, nullptr);
  EXPECT_FALSE(inArena(awayHead->GetTransform().Position())) << "head and eyes of a snake never seen";
  EXPECT_FALSE(inArena(away->NamePlate->GetTransform().Position()));
  EXPECT_TRUE(inArena(near->GetGameObject().FindChild("Head")->GetTransform().Position()));
  EXPECT_TRUE(inArena(near->NamePlate->GetTransform().Position()));

  // Seen and then left behind by the camera: parked again.
  LookAt({10, 90});
  Frames(1);
  EXPECT_FALSE(inArena(near->GetGameObject().FindChild("Head")->GetTransform().Position()));
  EXPECT_FALSE(inArena(near->NamePlate->GetTransform().Position()));
}

TEST_F(MatchDirectorTest, ThePlayersDeathEndsTheMatch) {
  // A new match gives the bot a brain, so a death on its body names its skill and style.
  const PlayerDeathCase cases[] = {{"on a bot's body", true, "bot_"}, {"through the wall", false, "wall"}};
  for (const PlayerDeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Time::SetTimeScale(1);
    // Written again for each case, so that a single counted match always ends at 4.
    Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 3);
    SnakeActor* bot = Bot({30, 80}, 0, 200);
    SnakeActor* player = StartPlayer({30, 30}, c.onBody ? 90.0f : 0.0f, 250);
    Frames(60);
    if (c.onBody) {
      Freeze();
      // The player faces 90 while the bot faces 0, and sample 5 lies behind the bot's head, so the
      // player meets the body from the side.
      Place(player, bot->BodyPath[5]);
    } else {
      // At 3.2 units a second one frame covers about 0.053, so a head starting at about 99.948
      // with heading 0 ends at 100.001, just beyond the wall.
      Place(player, {100.001f - 3.2f * Frame, 50});
    }
    // Read right before the fatal frame, because trails and remains of the first case can still be
    // in the arena during the second. The score is kept as well, since the player must not be read
    // after its death.
    const int trails = static_cast<int>(director->PelletTrails().size());
    const int remains = Remains();
    const int score = player->Score;

    Frames(1);

    EXPECT_FALSE(InArena(player));
    EXPECT_EQ(director->Arena.Player, nullptr);
    if (c.onBody) {
      ASSERT_NE(bot->Brain, nullptr);
      EXPECT_EQ(director->LastDeathCause, std::string(c.cause) + std::string(Gameplay::AI::SkillName(bot->Brain->Profile.Skill)));
      EXPECT_EQ(director->LastKillerStyle, Gameplay::AI::StyleName(bot->Brain->Profile.Style));
    } else {
      EXPECT_EQ(director->LastDeathCause, c.cause);
      EXPECT_EQ(director->LastKillerStyle, "");
    }
    EXPECT_EQ(bot->Kills, c.onBody ? 1 : 0);
    EXPECT_EQ(GameFlowController::FinalScore(), score);
    EXPECT_EQ(GameFlowController::State(), GameState::Dead);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 0), 4);
    EXPECT_EQ(static_cast<int>(director->PelletTrails().size()), trails + 1) << "the player always dies on screen";
    EXPECT_GT(Remains(), remains);
    // The bot outlives both kinds of death, so it has to be removed by hand before the next case
    // adds its own.
    bot->IsDead = true;
    Frames(1);
  }
}

// One more than INT_MAX does not fit in an int, so a death at the limit has to leave the stored
// value alone.
TEST_F(MatchDirectorTest, TheGamesPlayedCounterStaysAtItsLimit) {
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, INT_MAX);
  SnakeActor* player = StartPlayer({30, 30}, 0.0f, 250);
  Place(player, {100.001f - 3.2f * Frame, 50});
  Frames(1);
  ASSERT_EQ(GameFlowController::State(), GameState::Dead);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 0), INT_MAX);
}

TEST_F(MatchDirectorTest, BotsSwerveOnceAFrameStraightAwayFromTheBodyTheyNear) {
  SnakeActor* body = Bot({20, 20}, 0);
  SnakeActor* second = Bot({20, 50}, 0);
  SnakeActor* swerver = Bot({20, 80}, 270);
  RecordingBehaviour& recorder = Record(swerver);
  Frames(60);
  Freeze();
  Place(body, {50, 50});
  Place(second, {50, 52.2f});
  // The head is 1.0 above the first body's line and 1.2 below the second's. At scale 1 the danger
  // radius is the root of 0.49 * 0.49 + 2.7, about 1.71, so both bodies are in range. The nearer
  // one is still not recorded, because the later entry has already used up this frame's reaction.
  Place(swerver, {48.7f, 51.0f});
  Frames(1);
  ASSERT_TRUE(InArena(swerver));

  // The later entry is walked first, from its tail; the first sample in danger decides.
  const float kill = 0.245f * (swerver->Scale + second->Scale);
  const float dangerSquared = kill * kill + 2.7f;
  // Repeats the director's walk from the last sample toward the head. It ends because the body
  // passes about 1.2 from the swerver, a square of 1.44 against a limit of about 2.94.
  int first = second->BodyPathCount - 1;
  while (Vector2::SqrDistance(swerver->HeadPosition, second->BodyPath[static_cast<std::size_t>(first)]) >= dangerSquared) --first;
  const Vector2 sample = second->BodyPath[static_cast<std::size_t>(first)];
  EXPECT_NEAR(swerver->TargetHeading, HeadingTo(sample, swerver->HeadPosition), 1e-3f);
  EXPECT_LT(swerver->TargetHeading, 0.0f) << "away from the body above";
  EXPECT_TRUE(swerver->botTurnedOnce);
  EXPECT_EQ(recorder.avoided, std::vector<SnakeActor*>{second});

  Frames(1);
  EXPECT_EQ(recorder.avoided.size(), 2u) << "a new frame allows a new reaction";
}

TEST_F(MatchDirectorTest, ThePlayerIsNeverSteeredByTheDirector) {
  SnakeActor* body = Bot({20, 80}, 0);
  SnakeActor* player = StartPlayer({20, 20}, 0);
  Frames(60);
  Freeze();
  Place(body, {50, 50});
  // The same spot beside a body that makes a bot swerve; the player's own target must survive it.
  Place(player, {48.7f, 51.0f});
  player->TargetHeading = 10;
  Frames(1);
  EXPECT_EQ(player->TargetHeading, 10.0f);
  // Closer to the wall than the 99.0 at which bots are turned back, so this covers the wall rule
  // as well.
  Place(player, {99.5f, 20});
  Frames(1);
  EXPECT_EQ(player->TargetHeading, 10.0f);
}

// `low` and `high` bound the target heading, 30 degrees either side of straight away from the
// wall: 180 gives 150 to 210 at the right wall. In the corners the range is that of the top or
// bottom wall, so the vertical check wins. At 1.2 from both walls nothing reacts and the bot keeps
// its initial 45.
struct WallCase {
  Vector2 head;
  float low;
  float high;
};

TEST_F(MatchDirectorTest, BotsNearAWallTurnBackIntoTheArena) {
  const WallCase cases[] = {
      {{99.0f, 50}, 150, 210}, {{1.0f, 50}, -30, 30},     {{50, 99.0f}, -120, -60}, {{50, 1.0f}, 60, 120},
      {{99.0f, 1.0f}, 60, 120}, {{1.0f, 99.0f}, -120, -60}, {{98.8f, 1.2f}, 45, 45},
  };
  Freeze();
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.head.x << ", " << c.head.y);
    SnakeActor* bot = Bot({50, 50}, 45);
    Record(bot);
    Place(bot, c.head);
    // Collects the distinct targets of five frames. Time is frozen and the head stays put, so a
    // second value can only come from a new choice of direction.
    std::set<float> seen;
    for (int frame = 0; frame < 5; ++frame) {
      Frames(1);
      ASSERT_TRUE(InArena(bot));
      EXPECT_GE(bot->TargetHeading, c.low);
      EXPECT_LE(bot->TargetHeading, c.high);
      seen.insert(bot->TargetHeading);
    }
    if (c.low != c.high) {
      EXPECT_GT(seen.size(), 1u) << "a fresh direction every frame";
    }
    bot->IsDead = true;
    Frames(1);
  }
}

class HarvestCooldownTest : public MatchDirectorTest, public ::testing::WithParamInterface<int> {};

TEST_P(HarvestCooldownTest, CooldownsRunOncePerLiveTrail) {
  const int trails = GetParam();
  LookAt({92, 50});
  // These bots cross the wall in the first frame, as 99.97 plus about 0.053 is over 100. The
  // camera looks at (92, 50) so that the deaths at y 46, 50 and 54 are in view, since a death far
  // from the screen leaves no trail.
  for (int i = 0; i < trails; ++i) Bot({99.97f, 46.0f + 4.0f * static_cast<float>(i)}, 0);
  SnakeActor* waiting = Bot({60, 20}, 0);
  Record(waiting).HarvestCooldown = 2.0f;

  // 2 s of cooldown at `trails` frame times per frame.
  const int expectedFrames = 120 / trails;
  Frames(expectedFrames - 1);
  ASSERT_EQ(static_cast<int>(director->PelletTrails().size()), trails);
  EXPECT_GT(waiting->ActiveBehaviour->HarvestCooldown, 0.0f);
  Frames(2);
  EXPECT_LE(waiting->ActiveBehaviour->HarvestCooldown, 0.0f);
  EXPECT_FALSE(waiting->ActiveBehaviour->IsHarvesting) << "the trail ends are out of reach";
}

INSTANTIATE_TEST_SUITE_P(Trails, HarvestCooldownTest, ::testing::Values(1, 3));

TEST_F(MatchDirectorTest, SevenSnakesEatInBatchesOfTwoTwoAndThree) {
  Freeze();
  for (int i = 0; i < 7; ++i) Bot({15.0f + 10.0f * static_cast<float>(i), 50}, 0);
  Frames(3);

  // List indices split at 0, 2, 4 and 7, so the last batch takes the odd snake.
  const std::vector<std::set<int>> batches = {{0, 1}, {2, 3}, {4, 5, 6}};
  std::vector<int> order;
  // Each frame puts food under all seven heads, so the scores that change show whose turn it was.
  // Six frames cover the cycle of three twice. The starting batch is left open and just the
  // succession is checked below.
  for (int frame = 0; frame < 6; ++frame) {
    std::vector<int> scores;
    for (SnakeActor* snake : director->Arena.Snakes) {
      arena.PelletField->PlacePellet(snake->HeadPosition.x, snake->HeadPosition.y, nullptr, Kind::Field, Engine::Color::White());
      scores.push_back(snake->Score);
    }
    Frames(1);
    std::set<int> ate;
    for (int i = 0; i < 7; ++i) {
      if (director->Arena.Snakes[static_cast<std::size_t>(i)]->Score != scores[static_cast<std::size_t>(i)]) ate.insert(i);
    }
    const auto batch = std::find(batches.begin(), batches.end(), ate);
    ASSERT_NE(batch, batches.end()) << "frame " << frame;
    order.push_back(static_cast<int>(batch - batches.begin()));
  }
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 3);
}

struct DeathViewCase {
  const char* name;
  Vector2 lookAt;
  bool leavesRemains;
};

TEST_F(MatchDirectorTest, OnlyDeathsNearTheScreenLeaveFoodAndATrail) {
  const DeathViewCase cases[] = {{"far from the screen", {20, 20}, false}, {"on screen", {92, 50}, true}};
  for (const DeathViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    LookAt(c.lookAt);
    SnakeActor* bot = Bot({99.97f, 50}, 0);
    // Read before the frame that kills the bot, because its pointer must not be followed
    // afterwards.
    const int samples = bot->BodyPathCount;
    const int remains = Remains();
    Frames(1);
    ASSERT_FALSE(InArena(bot));
    // Absolute counts work here because the off-screen case runs first and leaves no trail behind
    // for the second.
    EXPECT_EQ(director->PelletTrails().size(), c.leavesRemains ? 1u : 0u);
    if (c.leavesRemains) {
      // At least four pellets for each body sample the bot had.
      EXPECT_GE(Remains() - remains, 4 * samples);
      EXPECT_EQ(director->PelletTrails()[0]->count, director->PelletTrails()[0]->lastIndex + 1);
    } else {
      EXPECT_EQ(Remains(), remains);
    }
  }
}

TEST_F(MatchDirectorTest, SpawnPlayerHeadsTowardTheOriginAndStartsTheCameraGlide) {
  Frames(1);
  LookAt({50, 50});
  // Taken before the spawn, because the glide starts from wherever the camera was at that moment.
  const Vector3 cameraStart = CameraPosition();
  GameFlowController::SetState(GameState::Playing);
  director->SpawnPlayer("Ann", 1000, false);

  SnakeActor* player = director->Arena.Player;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(director->Arena.Snakes.back(), player);
  EXPECT_TRUE(player->IsPlayer);
  EXPECT_FALSE(player->IsPreview);
  EXPECT_EQ(player->Score, 1000);
  EXPECT_EQ(GameFlowController::CurrentScore(), 1000);
  EXPECT_NEAR(player->Length, 11.1f, 1e-3f);
  EXPECT_EQ(player->DisplayName, "Ann");
  EXPECT_EQ(player->NamePlate->Text, "Ann");
  EXPECT_TRUE(player->NamePlate->Enabled());
  const Vector2 spawn = player->HeadPosition;
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(player->Heading, HeadingTo(spawn, {0, 0})), 0.0f, 1e-3f);
  EXPECT_EQ(player->TargetHeading, player->Heading);
  // The spawn point has positive coordinates, so the way to the origin points down and left,
  // between 180 and 270.
  EXPECT_GE(player->Heading, 180.0f);
  EXPECT_LE(player->Heading, 270.0f);
  EXPECT_EQ(director->cameraFollowBlend, 0.0f);
  EXPECT_EQ(director->cameraFollowStart, cameraStart);
  // The two edges add up to twice the centre, which makes this a check of the centre that doesn't
  // depend on the box's width.
  EXPECT_NEAR(SnakeActor::ViewMinX + SnakeActor::ViewMaxX, 2 * spawn.x, 1e-3f) << "the view box centres on the new head";

  Frames(1);
  const Vector2 head = player->HeadPosition;
  EXPECT_NEAR(director->cameraFollowBlend, 0.1f, 1e-6f);
  EXPECT_NEAR(CameraPosition().x, cameraStart.x + (head.x - cameraStart.x) * 0.1f, 1e-4f);
  EXPECT_NEAR(CameraPosition().y, cameraStart.y + (head.y - cameraStart.y) * 0.1f, 1e-4f);
  // Depth follows the blend as well: -10 * 0.1 is -1 after the first frame, and -10 is reached
  // when the blend is 1.
  EXPECT_NEAR(CameraPosition().z, -1.0f, 1e-6f);

  Frames(120);
  EXPECT_EQ(director->cameraFollowBlend, 1.0f);
  EXPECT_EQ(CameraPosition(), (Vector3{player->HeadPosition.x, player->HeadPosition.y, -10}));
}

TEST_F(MatchDirectorTest, TheViewBoxIsTheCameraRectangleWithAMargin) {
  Frames(1);
  LookAt({30, 40});
  // Half the view height, 6, times the aspect ratio gives about 10.67, and the margin of 0.8 makes
  // it 11.47. Vertically the same sum is 6 + 0.8 = 6.8.
  const float halfWidth = 6.0f * 1280.0f / 720.0f + 0.8f;
  EXPECT_NEAR(SnakeActor::ViewMinX, 30 - halfWidth, 1e-4f);
  EXPECT_NEAR(SnakeActor::ViewMaxX, 30 + halfWidth, 1e-4f);
  EXPECT_NEAR(SnakeActor::ViewMinY, 40 - 6.8f, 1e-4f);
  EXPECT_NEAR(SnakeActor::ViewMaxY, 40 + 6.8f, 1e-4f);

  SnakeActor* player = StartPlayer({70, 20}, 90);
  // With a player in the arena the box follows the head at once, although the camera itself is
  // still gliding there.
  Frames(1);
  EXPECT_NEAR(SnakeActor::ViewMinY, player->HeadPosition.y - 6.8f, 1e-4f);
  EXPECT_NEAR(SnakeActor::ViewMaxX, player->HeadPosition.x + halfWidth, 1e-4f);

  SnakeActor* bot = Bot({20, 20}, 0);
  EXPECT_FALSE(director->IsOnScreen(bot));
  EXPECT_FALSE(director->IsOnScreen(nullptr));
  // Any overlap of the Near box with the view box counts, edges included.
  const float size = 2.0f;
  const struct {
    float minX, minY;
    bool onScreen;
  } boxes[] = {
      {SnakeActor::ViewMinX - size, 20, true},          {SnakeActor::ViewMinX - size - 0.01f, 20, false},
      {SnakeActor::ViewMaxX, 20, true},                 {SnakeActor::ViewMaxX + 0.01f, 20, false},
      {70, SnakeActor::ViewMaxY, true},                 {70, SnakeActor::ViewMinY - size - 0.01f, false},
  };
  for (const auto& box : boxes) {
    // Writes the bot's box by hand. No frame may run inside this loop, because the boxes were laid
    // out from the view edges as they are now. Each box is in range on its other axis, so a single
    // edge decides the result.
    bot->NearMinX = box.minX;
    bot->NearMaxX = box.minX + size;
    bot->NearMinY = box.minY;
    bot->NearMaxY = box.minY + size;
    EXPECT_EQ(director->IsOnScreen(bot), box.onScreen) << box.minX << ", " << box.minY;
  }
}

TEST_F(MatchDirectorTest, MotionStatisticsDescribeThePlayersSteering) {
  Frames(1);
  EXPECT_EQ(director->ReadMotion().Seconds, 0.0f);
  EXPECT_EQ(director->ReadMotion().TurnPerSecond, 0.0f);
  EXPECT_EQ(director->ReadMotion().InputsPerMinute, 0.0f);
  GameFlowController::SetState(GameState::Playing);
  director->SpawnPlayer("Player", 500, false);
  SnakeActor* player = director->Arena.Player;
  Place(player, {60, 60});

  // Counting starts from the heading at spawn; only a change of more than 8 degrees is an input.
  const float start = player->TargetHeading;
  // Against the start, 5 is too small to count and 9 is an input, which becomes the new reference;
  // 14 is then only 5 further on. That makes one input, although no single step exceeds 8 degrees.
  for (float target : {start + 5, start + 9, start + 14}) {
    player->TargetHeading = target;
    Frames(1);
  }
  director->Arena.PlayerSteering.Boost = true;
  Frames(27);
  director->Arena.PlayerSteering.Boost = false;
  Frames(30);

  // The frames add up to 3 + 27 + 30 = 60, one second. So 14 degrees of turning is 14 per second,
  // 27 boosted frames are a share of 0.45, and one input is 60 per minute.
  const Core::MatchDirector::Motion motion = director->ReadMotion();
  EXPECT_NEAR(motion.Seconds, 1.0f, 1e-4f);
  EXPECT_NEAR(motion.TurnPerSecond, 14.0f, 1e-3f);
  EXPECT_NEAR(motion.BoostShare, 0.45f, 1e-3f);
  EXPECT_NEAR(motion.InputsPerMinute, 60.0f, 1e-3f);

  player->IsDead = true;
  Frames(1);
  director->SpawnPlayer("Player", 480, true);
  EXPECT_EQ(director->ReadMotion().Seconds, 0.0f) << "a continue starts new statistics";
}

TEST_F(MatchDirectorTest, OfflineMatchesShowOnlyThePlayersNamePlate) {
  Frames(1);
  SnakeActor* bot = Bot({20, 20}, 0);
  SnakeActor* player = StartPlayer({50, 50}, 0);
  director->NamePlatesAllowed = false;
  Frames(1);
  EXPECT_FALSE(bot->NamePlate->Enabled());
  EXPECT_TRUE(player->NamePlate->Enabled());

  player->NamePlate->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(player->NamePlate->Enabled()) << "the player's plate is shown again every frame";

  director->NamePlatesAllowed = true;
  Frames(1);
  EXPECT_TRUE(bot->NamePlate->Enabled());
}

struct WrapCase {
  Vector2 from;
  Vector2 to;
};

class PreviewTest : public MatchDirectorTest {
 protected:
  // Selects the page before spawning, and the frames that follow move the preview by that page's
  // rules. The preview is held in its own arena field and not in the snake list, so InArena is
  // false for it.
  SnakeActor* OpenPage(GameState page) {
    Frames(1);
    GameFlowController::SetState(page);
    director->SpawnPreviewSnake();
    return director->Arena.PreviewSnake;
  }
};

TEST_F(PreviewTest, TheSettingsPreviewWrapsAroundItsPracticeSquare) {
  // The square is centred on (200, 0) and reaches 10 each way. A head at 210.3 jumps by 20.4 to
  // 189.9, while one at 210.1 stays. The landing point is thus within the tolerated overshoot on
  // the other side, and the next frame does not throw the snake back.
  const WrapCase cases[] = {
      {{210.3f, 0}, {189.9f, 0}}, {{189.7f, 3}, {210.1f, 3}}, {{200, 10.3f}, {200, -10.1f}}, {{200, -10.3f}, {200, 10.1f}},
      {{210.1f, 10.1f}, {210.1f, 10.1f}},
  };
  SnakeActor* preview = OpenPage(GameState::Settings);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsPreview);
  EXPECT_TRUE(preview->IsPlayer);
  EXPECT_EQ(preview->Score, 100);
  EXPECT_FALSE(InArena(preview));
  director->previewSnakeName = "Practice";
  Freeze();
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y);
    Place(preview, c.from);
    LookAt(c.from);
    Frames(1);
    ASSERT_FALSE(preview->Segments().empty());
    EXPECT_NEAR(preview->HeadPosition.x, c.to.x, 1e-4f);
    EXPECT_NEAR(preview->HeadPosition.y, c.to.y, 1e-4f);
    EXPECT_NEAR(preview->BodyPath[0].x, c.to.x, 1e-4f) << "the body wraps with the head";
    EXPECT_EQ(CameraPosition(), (Vector3{preview->HeadPosition.x, preview->HeadPosition.y, -10}));
    for (const Gameplay::SnakeSegment* segment : preview->Segments()) {
      // A segment left at its old place would be about 20 away from the head after the jump.
      EXPECT_LT(Vector2::Distance(segment->PendingPosition, preview->HeadPosition), 5.0f) << "drawn where it now is";
    }
  }
  EXPECT_EQ(preview->TurnRate, 800.0f);
  EXPECT_EQ(preview->NamePlate->Text, "Practice");
  EXPECT_TRUE(preview->NamePlate->Enabled());
}

TEST_F(PreviewTest, TheSkinsPagePreviewWeavesAheadOfItsCamera) {
  SnakeActor* preview = OpenPage(GameState::Skins);
  Frames(30);
  EXPECT_EQ(preview->TurnRate, 300.0f);
  // Swings up to 14 degrees either side of heading 0, as a function of game time and not of the
  // frame count.
  EXPECT_NEAR(preview->TargetHeading, 14.0f * std::sin(2.2f * Engine::Time::GameTime()), 1e-3f);
  EXPECT_FALSE(preview->NamePlate->Enabled());
  // The screen is wide enough for the full look-ahead of 2.2.
  EXPECT_NEAR(CameraPosition().x, preview->HeadPosition.x - 2.2f, 1e-4f);
  EXPECT_NEAR(CameraPosition().y, preview->HeadPosition.y, 1e-4f);

  Freeze();
  // Both axes wrap in the same frame: 210.3 - 20.4 = 189.9 and -10.4 + 20.4 = 10.0.
  Place(preview, {210.3f, -10.4f});
  Frames(1);
  EXPECT_NEAR(preview->HeadPosition.x, 189.9f, 1e-4f);
  EXPECT_NEAR(preview->HeadPosition.y, 10.0f, 1e-4f);
  // On the settings page a head this far left would jump to the right side.
  Place(preview, {189.0f, 4});
  Frames(1);
  EXPECT_NEAR(preview->HeadPosition.x, 189.0f, 1e-4f) << "the skins page only wraps at the far side";
}

TEST_F(MatchDirectorTest, ABoostingPlayerDropsFoodAtItsTailFiveTimesASecond) {
  Frames(1);
  // The player first, so the bot stays brainless and boosts without bursts.
  SnakeActor* player = StartPlayer({30, 50}, 0, 400);
  // At y 90 this bot stays far above the view box around the player at y 50, so it is never drawn.
  SnakeActor* unseen = Bot({70, 90}, 0, 400);
  Frames(60);
  const int remains = Remains();
  director->Arena.PlayerSteering.Boost = true;
  unseen->TryBoost();
  Frames(120);

  // A snake that was never drawn has no tail to drop at, so all of this is the player's.
  EXPECT_GE(Remains() - remains, 8);
  EXPECT_LE(Remains() - remains, 10);
  EXPECT_TRUE(player->IsBoosting);
  EXPECT_TRUE(unseen->IsBoosting);
}

}  // namespace
