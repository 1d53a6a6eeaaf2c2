// The seeded arena drawn by SDL's software renderer twice: every copy through SDL as it comes,
// and from prepared copies (stretched and tinted once, turned as they are drawn). The two pictures
// must agree but for the rounding of the tinted blend (a level or two on semi-transparent edges,
// a few more where a turned copy is sampled between its texels) and round sprites drawn upright
// where turning them changes them by no more than a few levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ProcessState.h"
#include "Core/MatchDirector.h"
#include "Scenes/HeadlessDemo.h"
#include "Scenes/MainScene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int Width = 640;
constexpr int Height = 360;
constexpr int Frames = 150;

// The seeded arena with the camera on the autopilot's snake, drawn offscreen by SDL's software
// renderer.
class RenderedArena {
 public:
  explicit RenderedArena(bool prepared) {
    ResetProcessState();
    Engine::SdlBackend::Options options;
    options.Width = Width;
    options.Height = Height;
    options.Offscreen = true;
    options.PreparedCopies = prepared;
    auto created = Engine::SdlBackend::Create(options);
    if (!created) return;
    backend = created.get();
    runtime = std::make_unique<Engine::Runtime>(std::move(created));
    Scenes::MainScene arena = Scenes::MainScene::Build(runtime->GetScene());
    arena.Director->Tunables.OnlineBotCount = arena.Director->Tunables.OfflineBotCount = 120;
    runtime->GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, true);
    director = arena.Director;
  }

  bool Ready() const { return runtime != nullptr; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame();
  }
  const Engine::SdlFrameStats& Stats() const { return backend->LastFrameStats(); }
  int Bots() const { return director->BotCount(); }
  std::unique_ptr<Engine::Texture> Picture() const { return backend->ReadFrame(); }

 private:
  std::unique_ptr<Engine::Runtime> runtime;
  Engine::SdlBackend* backend = nullptr;
  Core::MatchDirector* director = nullptr;
};

std::unique_ptr<Engine::Texture> SeededArenaFrame(bool prepared) {
  RenderedArena arena(prepared);
  if (!arena.Ready()) return nullptr;
  arena.Frames(Frames);
  return arena.Picture();
}

int LargestChannelDifference(const std::uint8_t* a, const std::uint8_t* b) {
  int largest = 0;
  for (int channel = 0; channel < 4; ++channel) largest = std::max(largest, std::abs(a[channel] - b[channel]));
  return largest;
}

TEST(RenderPathsTest, PreparedCopiesDrawTheSeededArenaAsSdlDoes) {
  Engine::Log::SetQuiet(true);
  const auto direct = SeededArenaFrame(false);
  const auto prepared = SeededArenaFrame(true);
  Engine::Log::SetQuiet(false);
  ASSERT_TRUE(direct && prepared);

  const int pixels = Width * Height;
  int beyondRounding = 0;  // more than a tinted blend's rounding
  int largest = 0;         // a sprite misplaced, missing, turned differently or in the wrong colour would show here
  for (int i = 0; i < pixels; ++i) {
    const int difference = LargestChannelDifference(direct->Pixels() + i * 4, prepared->Pixels() + i * 4);
    beyondRounding += difference > 8 ? 1 : 0;
    largest = std::max(largest, difference);
  }
  EXPECT_LE(beyondRounding, pixels / 200) << "more than 0.5 % of the pixels differ by more than 8 levels";
  EXPECT_LE(largest, 16) << "no pixel differs by more than 16 levels";
}

TEST(RenderPathsTest, TheRenderedLivingArenaAllocatesOnlyWhenSomethingNewEnters) {
  // After ten seconds, ten more of the seeded arena drawn from prepared copies. A frame allocates
  // (SDL's allocations count too under the sanitizers) when something new enters: a bot joins or
  // dies (snakes are cloned from their template, a body turns into food), a string is rasterised,
  // a texture uploaded, or a copy kept (a size or tint drawn for the second time, as snakes grow).
  // Of the other frames at most one in a hundred may allocate: SDL now and then makes a small
  // allocation inside a plain blit of a kept copy (seen once in this run, 16 bytes), which the
  // copies cannot avoid.
  Engine::Log::SetQuiet(true);
  RenderedArena arena(true);
  ASSERT_TRUE(arena.Ready());
  arena.Frames(600);
  int quiet = 0;
  int quietAllocating = 0;
  for (int frame = 0; frame < 600; ++frame) {
    const int botsBefore = arena.Bots();
    long allocations = 0;
    {
      const Testing::AllocationCounter counter;
      arena.Frames(1);
      allocations = counter.Count();
    }
    const Engine::SdlFrameStats& stats = arena.Stats();
    if (arena.Bots() != botsBefore || stats.TextsRasterised > 0 || stats.TextureUploads > 0 || stats.CopiesPrepared > 0) continue;
    ++quiet;
    quietAllocating += allocations > 0 ? 1 : 0;
  }
  Engine::Log::SetQuiet(false);
  EXPECT_GE(quiet, 100) << "too few frames without anything new to show anything";
  EXPECT_LE(quietAllocating, quiet / 100) << quietAllocating << " of " << quiet << " frames allocated with nothing new in them";
}

}  // namespace
