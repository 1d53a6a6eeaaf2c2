/*
 * Exercises the SDL backend offscreen, reading pixels and frame statistics back instead of looking
 * at a window. Most tests build a scene through the OffscreenScene helper, render it, then check
 * colours at world points or the counters of the last frame, which describe one frame and so must
 * be read before the next render. Others cover screenshots, frame timing and a full Runtime that
 * owns the backend. The target frame rate is global to Application, so the fixture puts it back to
 * 60 after each test.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "OffscreenScene.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace Engine::SdlTest {
namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
  // view.backend without checking it again.
  void SetUp() override { ASSERT_NE(view.backend, nullptr); }
  void TearDown() override { Application::SetTargetFrameRate(60); }

  // A bit of everything: turned and tinted sprites, a tiled floor, text.
  void FillScene() {
    const Sprite* split = view.MakeSprite(SplitTexture(16, 8, RedPixel, GreenPixel));
    SpriteRenderer* floor = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, {40, 40, 60})), {}, Color::White(), -1);
    floor->DrawMode = SpriteDrawMode::Tiled;
    floor->Size = {30, 30};
    // Lays out a grid of four columns and three rows: x runs over -3, -1, 1, 3 and y over -2, 0,
    // 2. For i = 6 that is column 2, row 1, so the sprite sits at (1, 0), turned by 222 degrees.
    // Alpha stays below one, from 0.6 to 0.93, so blending takes part in the comparison.
    for (int i = 0; i < 12; ++i) {
      SpriteRenderer* s = view.AddSprite(split, {static_cast<float>(i % 4) * 2.0f - 3.0f, static_cast<float>(i / 4) * 2.0f - 2.0f, 0},
                                         {1.0f, 0.2f * static_cast<float>(i % 5), 1.0f, 0.6f + 0.03f * static_cast<float>(i)}, i);
      s->GetTransform().SetRotation(static_cast<float>(i) * 37.0f);
    }
    view.AddText("<color=#FFFF00>Gold</color> player", {0, 4, 0}, 0.04f);
  }

  std::filesystem::path TempFolder() {
    // The running test's name is part of the folder, so tests that run at the same time in
    // separate processes don't delete each other's files.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("glimb-sdl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
    return folder;
  }

  OffscreenScene view;
};

TEST_F(SdlBackendTest, OffscreenReportsItsScreen) {
  EXPECT_TRUE(view.backend->IsOffscreen());
  EXPECT_EQ(view.backend->RendererName(), "software");
  EXPECT_EQ(Screen::Width(), OffscreenScene::Width);
  EXPECT_EQ(Screen::Height(), OffscreenScene::Height);
  EXPECT_FLOAT_EQ(Screen::Dpi(), 0.0f);  // an offscreen target has no density of its own
  EXPECT_FLOAT_EQ(Screen::SafeArea().width, static_cast<float>(OffscreenScene::Width));
}

TEST_F(SdlBackendTest, SameSceneRendersTheSameBytes) {
  FillScene();
  const auto first = view.Render();
  const auto second = view.Render();
  // Four bytes per pixel; the comparison is exact, with no colour tolerance.
  const std::size_t bytes = static_cast<std::size_t>(OffscreenScene::Width * OffscreenScene::Height * 4);
  EXPECT_EQ(std::memcmp(first->Pixels(), second->Pixels(), bytes), 0);

  // A second backend, with its own caches, draws it the same.
  view.backend.reset();
  // The first backend is gone by now, but view.scene still lives, so the second one presents the
  // very same objects and cannot borrow anything cached by the first.
  OffscreenScene other;
  other.backend->Present(view.scene);
  const auto third = other.backend->ReadFrame();
  EXPECT_EQ(std::memcmp(first->Pixels(), third->Pixels(), bytes), 0);
}

TEST_F(SdlBackendTest, StatsCountCallsSpritesAndTexts) {
  struct Case {
    SdlSpritePath Path;
    int DrawCalls;
  };
  // Batched gives one call for the three dots, one for the other texture and one for the text, 3
  // in all. Copies gives one call per visible sprite, 4, plus the text, 5. The sprite count is 4
  // on both paths because the fifth sprite is off screen.
  for (const Case& c : {Case{SdlSpritePath::Batched, 3}, Case{SdlSpritePath::Copies, 5}}) {
    SCOPED_TRACE(c.Path == SdlSpritePath::Batched ? "batched" : "copies");
    OffscreenScene scene(c.Path);
    const Sprite* dot = scene.MakeSprite(SolidTexture(8, 8, RedPixel));
    const Sprite* other = scene.MakeSprite(SolidTexture(8, 8, BluePixel));
    scene.AddSprite(dot, {-2, 0, 0}, Color::White(), 0);
    scene.AddSprite(dot, {0, 0, 0}, Color::White(), 0);
    scene.AddSprite(dot, {2, 0, 0}, Color::White(), 0);   // one batch of three
    scene.AddSprite(other, {0, 2, 0}, Color::White(), 1);  // a second texture: a second batch
    scene.AddSprite(dot, {40, 0, 0});                      // off screen: skipped
    scene.AddText("Hi", {0, -3, 0}, 0.03f)->SortingOrder = 2;
    scene.Render();
    const SdlFrameStats& stats = scene.backend->LastFrameStats();
    EXPECT_EQ(stats.Sprites, 4);
    EXPECT_EQ(stats.Texts, 1);
    EXPECT_EQ(stats.DrawCalls, c.DrawCalls);
  }
}

TEST_F(SdlBackendTest, TexturesUploadOnceAndAgainWhenChanged) {
  auto texture = SolidTexture(8, 8, RedPixel);
  const Sprite* sprite = view.MakeSprite(texture);
  // Two renderers share one texture, so the first frame must report one upload, not two.
  view.AddSprite(sprite, {-1, 0, 0});
  view.AddSprite(sprite, {1, 0, 0});

  auto frame = view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 1);
  frame = view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 0);

  // Writes the texture's own pixels without announcing it. The next frame must still show red,
  // which proves that the change is not picked up until MarkChanged is called.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, 0, 0, 255, 255);
  }
  frame = view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 0) << "pixels written without MarkChanged stay as uploaded";
  EXPECT_THAT(view.At(*frame, {1, 0}), NearColor(RedPixel));

  texture->MarkChanged();
  frame = view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 1);
  EXPECT_THAT(view.At(*frame, {1, 0}), NearColor(BluePixel));
}

TEST_F(SdlBackendTest, CachesDropWhatGoesUnusedAndRebuildItOnReturn) {
  SpriteRenderer* sprite = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, RedPixel)), {});
  TextMesh* text = view.AddText("Back soon", {0, 3, 0}, 0.03f);
  view.Render();
  sprite->SetEnabled(false);
  text->SetEnabled(false);
  // The two absences bracket how long the caches keep unused entries: 100 frames must be short
  // enough to keep them and 700 long enough to drop them. A change of that limit has to stay
  // between the two, or these counts need to change with it.
  for (int frame = 0; frame < 100; ++frame) view.Render();
  sprite->SetEnabled(true);
  text->SetEnabled(true);
  view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 0) << "a short absence keeps the upload";
  EXPECT_EQ(view.backend->LastFrameStats().TextsRasterised, 0);

  sprite->SetEnabled(false);
  text->SetEnabled(false);
  for (int frame = 0; frame < 700; ++frame) view.Render();
  sprite->SetEnabled(true);
  text->SetEnabled(true);
  // Both entries must be built again, and the pixel check shows that the new upload holds the
  // right picture and not just that a counter moved.
  const auto frame = view.Render();
  EXPECT_EQ(view.backend->LastFrameStats().TextureUploads, 1);
  EXPECT_EQ(view.backend->LastFrameStats().TextsRasterised, 1);
  EXPECT_THAT(view.At(*frame, {0, 0}), NearColor(RedPixel));
}

TEST_F(SdlBackendTest, ScreenshotIsAPngOfTheFrame) {
  view.AddSprite(view.MakeSprite(SolidTexture(8, 8, RedPixel)), {2, 1, 0});
  view.backend->Present(view.scene);
  const auto path = TempFolder() / "frame.png";
  ASSERT_TRUE(view.backend->SaveScreenshot(path));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 fixes the byte order as red, green, blue, alpha on any platform, whatever format the
  // PNG loader chose, so the bytes below can be read by index.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, OffscreenScene::Width);
  EXPECT_EQ(rgba->h, OffscreenScene::Height);
  // The pitch is the length of a row in bytes and may include padding, so the row offset uses it
  // rather than width times 4.
  const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + 50 * rgba->pitch + 100 * 4;  // world (2, 1)
  // The extra parentheses are needed because the preprocessor would otherwise split the braced
  // list at its commas into several macro arguments.
  EXPECT_THAT((Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}), NearColor(RedPixel));
  EXPECT_EQ(pixel[3], 255);
  SDL_FreeSurface(rgba);
  std::filesystem::remove_all(path.parent_path());

  // A folder that doesn't exist must be reported through the return value.
  EXPECT_FALSE(view.backend->SaveScreenshot("/nonexistent/folder/frame.png"));
}

TEST_F(SdlBackendTest, OffscreenFramesAdvanceByOneFrameOfTheTargetRateWithoutWaiting) {
  Application::SetTargetFrameRate(30);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_DOUBLE_EQ(view.backend->BeginFrame(), 1.0 / 30.0);
  // Sleeps longer than the 33 ms frame, so a step measured from the clock would differ from 1/30.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_DOUBLE_EQ(view.backend->BeginFrame(), 1.0 / 30.0) << "real time does not leak into offscreen frames";
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 0.5) << "no pacing wait";

  Application::SetTargetFrameRate(0);
  EXPECT_DOUBLE_EQ(view.backend->BeginFrame(), 1.0 / 60.0) << "an uncapped rate steps like 60 frames a second";
  Application::SetTargetFrameRate(60);
}

TEST_F(SdlBackendTest, RuntimeDrawsThroughTheBackendUntilQuit) {
  SdlBackend::Options options;
  options.Width = OffscreenScene::Width;
  options.Height = OffscreenScene::Height;
  options.Offscreen = true;
  auto owned = SdlBackend::Create(options);
  ASSERT_NE(owned, nullptr);
  // Taken before the move. Moving the unique_ptr hands over ownership without moving the object,
  // so the reference stays good while the runtime keeps the backend.
  SdlBackend& backend = *owned;
  Runtime runtime(std::move(owned));
  Scene& scene = runtime.GetScene();
  Camera* camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  camera->OrthographicSize = 6.0f;
  camera->Background = {0, 0, 1, 1};

  runtime.Frame();
  const auto frame = backend.ReadFrame();
  ASSERT_NE(frame, nullptr);
  // The scene has no sprites, so the pixel shows the camera's background.
  EXPECT_THAT(PixelAt(*frame, 10, 10), NearColor(BluePixel));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  int frames = 0;
  // The callback would allow 999 more rounds, so ending in fewer than 5 shows that the quit event
  // stopped the loop. The limit also keeps a broken quit from hanging the test.
  runtime.Run([&] { return ++frames < 1000; });
  EXPECT_TRUE(backend.QuitRequested());
  EXPECT_LT(frames, 5);
}

}  // namespace
}  // namespace Engine::SdlTest
