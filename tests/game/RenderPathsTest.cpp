// The seeded arena drawn by SDL's software renderer twice: every copy through SDL as it comes,
// and from prepared copies (stretched, turned in steps and tinted once). The two pictures must
// agree but for the rounding of the tinted blend (a level or two on semi-transparent edges) and
// the turn rounded to its step on patterned bodies.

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

namespace {

constexpr int Width = 640;
constexpr int Height = 360;
constexpr int Frames = 150;

std::unique_ptr<Engine::Texture> SeededArenaFrame(bool prepared) {
  ResetProcessState();
  Engine::SdlBackend::Options options;
  options.Width = Width;
  options.Height = Height;
  options.Offscreen = true;
  options.PreparedCopies = prepared;
  auto backend = Engine::SdlBackend::Create(options);
  if (!backend) return nullptr;
  Engine::SdlBackend* sdl = backend.get();
  Engine::Runtime runtime(std::move(backend));
  Scenes::MainScene arena = Scenes::MainScene::Build(runtime.GetScene());
  arena.Director->Tunables.OnlineBotCount = arena.Director->Tunables.OfflineBotCount = 120;
  runtime.GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, true);
  for (int i = 0; i < Frames; ++i) runtime.Frame();
  return sdl->ReadFrame();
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
  int large = 0;           // a sprite misplaced, missing or in the wrong colour would show here
  for (int i = 0; i < pixels; ++i) {
    const int difference = LargestChannelDifference(direct->Pixels() + i * 4, prepared->Pixels() + i * 4);
    beyondRounding += difference > 8 ? 1 : 0;
    large += difference > 96 ? 1 : 0;
  }
  EXPECT_LE(beyondRounding, pixels / 200) << "more than 0.5 % of the pixels differ by more than 8 levels";
  EXPECT_LE(large, pixels / 2000) << "more than 0.05 % of the pixels differ by more than 96 levels";
}

}  // namespace
