/*
 * Checks how UI canvases are drawn and driven, by running whole Runtime frames on a 200 x 120
 * offscreen backend. Tests build UI objects under one root canvas, post SDL events where input
 * matters, call Frame to process and draw, then examine the returned pixels or the backend's
 * counters. InkIn reduces a region to the box around its bright pixels, which lets text be checked
 * without knowing its exact glyph shapes. Input state and the target frame rate are global, so the
 * fixture resets both around each test.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "OffscreenScene.h"
#include "PostedEvents.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine::SdlTest {
namespace {

constexpr int Width = 200;
constexpr int Height = 120;

// The box around the pixels of a region brighter than a threshold, and the brightest of them.
struct Ink {
  // The starting values are the reverse of a real box, so the first bright pixel replaces all four
  // through min and max. They mean nothing while Count is 0, so check Empty before using the
  // edges.
  int Left = INT_MAX, Right = -1, Top = INT_MAX, Bottom = -1;
  int Brightest = 0;
  int Count = 0;
  bool Empty() const { return Count == 0; }
};

// The region excludes right and bottom and is clipped to the frame, while the returned edges
// include the last bright pixel. A full strip from 80 to 119 therefore gives Left 80 and Right
// 119, a width of Right - Left + 1. Brightness is the largest of the three colour channels, so
// pure red or blue counts as fully as white.
Ink InkIn(const Texture& frame, int left, int top, int right, int bottom, int threshold = 96) {
  Ink ink;
  for (int y = std::max(top, 0); y < std::min(bottom, frame.Height()); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, frame.Width()); ++x) {
      const Rgba c = PixelAt(frame, x, y);
      const int brightest = std::max({c.r, c.g, c.b});
      if (brightest < threshold) continue;
      ++ink.Count;
      ink.Brightest = std::max(ink.Brightest, brightest);
      ink.Left = std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
    }
  }
  return ink;
}
Ink InkIn(const Texture& frame, int threshold = 96) { return InkIn(frame, 0, 0, frame.Width(), frame.Height(), threshold); }

// A root canvas one pixel per unit (no scaler) over an offscreen backend, run by the real runtime:
// SDL events become input, the event system and controls update, and the frame is drawn.
class SdlCanvasTest : public ::testing::Test {
 protected:
  SdlCanvasTest() {
    SdlBackend::Options options;
    options.Width = Width;
    options.Height = Height;
    options.Offscreen = true;
    auto created = SdlBackend::Create(options);
    // The raw pointer is taken before ownership moves to the runtime. If creation fails it stays
    // null and no runtime is made, and SetUp then stops the test before anything uses either.
    backend = created.get();
    if (created) runtime = std::make_unique<Runtime>(std::move(created));
  }
  void SetUp() override {
    ASSERT_NE(backend, nullptr);
    Application::SetTargetFrameRate(0);
    Input::Reset();
    canvas = Scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    Application::SetTargetFrameRate(60);
    Input::Reset();
  }

  Engine::Scene& Scene() { return runtime->GetScene(); }

  // A UI object with a rectangle placed by anchors, pivot, position and size.
  GameObject* Place(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* object = Scene().CreateObject(name, parent);
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) rect = object->AddComponent<RectTransform>();
    // Both anchors are the same point, so the rectangle doesn't stretch with its parent and
    // SizeDelta is its actual size.
    rect->SetAnchors(anchor, anchor);
    rect->Pivot = pivot;
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return object;
  }
  Image* AddImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color tint) {
    GameObject* object = Scene().CreateObject(name, parent);
    auto* image = object->AddComponent<Image>();
    image->Tint = tint;
    // Unlike Place, this uses the rectangle without a check and so relies on the Image having
    // brought one along. Its anchors and pivot stay at their defaults, which put a zero position
    // in the middle of the parent.
    RectTransform* rect = object->GetComponent<RectTransform>();
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return image;
  }
  Text* AddText(const std::string& name, GameObject* parent, const std::string& content, int fontSize, Vector2 position,
                Vector2 size) {
    auto* text = Scene().CreateObject(name, parent)->AddComponent<Text>();
    text->SetText(content);
    text->FontSize = fontSize;
    // Overflow in both directions keeps a long text on one line and uncut, so its ink can be
    // compared with the measured width.
    text->HorizontalOverflow = HorizontalWrapMode::Overflow;
    text->VerticalOverflow = VerticalWrapMode::Overflow;
    RectTransform& rect = text->GetRectTransform();
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    return text;
  }

  // Events posted before this call are handled during the frame, so the returned picture already
  // shows their effect.
  std::unique_ptr<Texture> Frame() {
    runtime->Frame();
    return backend->ReadFrame();
  }

  // A left button event at a pixel of the frame (y from the top).
  static void Mouse(Uint32 type, int x, int y) { MouseButton(type, SDL_BUTTON_LEFT, x, y); }

  // Not owned here: the runtime below holds the backend.
  SdlBackend* backend = nullptr;
  std::unique_ptr<Runtime> runtime;
  GameObject* canvas = nullptr;
};

TEST_F(SdlCanvasTest, ImagesLandWhereTheirAnchorsPutThem) {
  // 30 x 16, its top-right corner 10 pixels left of and 20 below the screen's: pixels 160..189, 20..35.
  GameObject* badge = Place("Badge", canvas, {1, 1}, {1, 1}, {-10, -20}, {30, 16});
  badge->AddComponent<Image>()->Tint = Color{1, 0, 0, 1};
  // A textured image centred: a 40 x 20 green sprite, pixels 80..119, 50..69.
  auto texture = SolidTexture(8, 4, GreenPixel);
  // The image keeps a pointer to this local sprite, so it has to live until the last frame of the
  // test is drawn.
  Sprite sprite("Green", texture, {0, 0, 8, 4}, {0.5f, 0.5f}, 100.0f, {});
  AddImage("Panel", canvas, {}, {40, 20}, Color::White())->SpriteSource = &sprite;

  const auto frame = Frame();
  // The four corner pixels and one inside must be red; the next loop takes one pixel just beyond
  // each side, so a shift of a single pixel fails.
  for (const auto& [x, y] : {std::pair{160, 20}, {189, 20}, {160, 35}, {189, 35}, {175, 28}}) {
    EXPECT_THAT(PixelAt(*frame, x, y), NearColor(RedPixel)) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{159, 28}, {190, 28}, {175, 19}, {175, 36}}) {
    EXPECT_THAT(PixelAt(*frame, x, y), NearColor(Black)) << x << ", " << y;
  }
  EXPECT_THAT(PixelAt(*frame, 81, 51), NearColor(GreenPixel));
  EXPECT_THAT(PixelAt(*frame, 118, 68), NearColor(GreenPixel));
  EXPECT_THAT(PixelAt(*frame, 78, 60), NearColor(Black));
  EXPECT_THAT(PixelAt(*frame, 100, 71), NearColor(Black));
  EXPECT_EQ(backend->LastFrameStats().UiDrawCalls, 2) << "one call per texture";
  EXPECT_EQ(backend->LastFrameStats().DrawCalls, 2);
}

TEST_F(SdlCanvasTest, TextIsDrawnAsWideAsTheMeasurerSaysOnItsBaseline) {
  const TextMeasurer& measurer = TextMeasurer::Current();
  // With a measurer that reports zero widths the comparisons below would have nothing to measure
  // against.
  ASSERT_GT(measurer.Width("M", 20, false), 0.0f);
  Text* text = AddText("Label", canvas, "M", 20, {}, {180, 40});
  text->Tint = Color::White();

  auto frame = Frame();
  const Ink one = InkIn(*frame);
  ASSERT_FALSE(one.Empty());
  // The layout's baseline, from the rectangle's top: glyph "M" sits on it with no descender.
  const float baseline = text->Layout().Runs().front().Baseline.y;
  // Baseline.y points up from the rectangle's centre while rows count down from the top, hence the
  // subtraction: a baseline of -7 gives row 60 + 7 = 67.
  const int baselineRow = Height / 2 - static_cast<int>(baseline);
  EXPECT_NEAR(one.Bottom + 1, baselineRow, 1);
  // The rectangle is 180 wide around x = 100, so it starts at 10. The slack of 3 leaves room for
  // the blank margin in front of the glyph.
  EXPECT_NEAR(one.Left, Width / 2 - 90, 3) << "left aligned in the rectangle";

  // The same text ten times: side bearings cancel, so the ink grows by exactly the measured width.
  text->SetText("MMMMMMMMMM");
  frame = Frame();
  const Ink ten = InkIn(*frame);
  const float grown = measurer.Width("MMMMMMMMMM", 20, false) - measurer.Width("M", 20, false);
  EXPECT_NEAR(static_cast<float>(ten.Right - one.Right), grown, 1.0f);
  EXPECT_EQ(ten.Left, one.Left);
  EXPECT_EQ(ten.Bottom, one.Bottom);

  // Centred, the measured width puts the ink's middle on the rectangle's middle.
  text->Alignment = TextAnchor::MiddleCenter;
  frame = Frame();
  const Ink centred = InkIn(*frame);
  // The right edge is inclusive, so the 1 turns it into a boundary: ink from 80 to 119 has its
  // middle at (80 + 119 + 1) / 2 = 100.
  EXPECT_NEAR((centred.Left + centred.Right + 1) / 2.0f, Width / 2.0f, 1.0f);
  EXPECT_EQ(backend->LastFrameStats().UiTextRuns, 1);
}

TEST_F(SdlCanvasTest, OutlineAndRichTextRunsDrawUnderAndBesideEachOther) {
  Text* text = AddText("Score", canvas, "<color=#FF0000>MM</color><color=#0000FF>MM</color>", 24, {}, {180, 40});
  text->GetGameObject().AddComponent<Outline>()->EffectColor = Color{0, 1, 0, 1};
  const auto frame = Frame();
  EXPECT_EQ(backend->LastFrameStats().UiTextRuns, 2 * 5) << "four outline copies and the text, per colour";
  const Ink all = InkIn(*frame);
  ASSERT_FALSE(all.Empty());
  const int middle = (all.Left + all.Right) / 2;
  // Text over its outline: red on the left, blue on the right, green only at the edges.
  int red = 0, blue = 0;
  for (int y = all.Top; y <= all.Bottom; ++y) {
    for (int x = all.Left; x <= all.Right; ++x) {
      const Rgba c = PixelAt(*frame, x, y);
      // A pixel on the wrong side, or on the middle column itself, costs 1000 while a right one
      // earns 1, so a stray pixel weighs far more than the 20 needed to pass.
      if (c.r > 200 && c.g < 60 && c.b < 60) red += x < middle ? 1 : -1000;
      if (c.b > 200 && c.g < 60 && c.r < 60) blue += x > middle ? 1 : -1000;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
  const Rgba edge = PixelAt(*frame, all.Left, (all.Top + all.Bottom) / 2);
  EXPECT_TRUE(edge.g > 150 && edge.r < 60 && edge.b < 60) << "the outline shows beyond the text";
}

TEST_F(SdlCanvasTest, MasksCutImagesAndText) {
  // A 40 x 30 viewport in the middle: pixels 80..119, 45..74.
  GameObject* viewport = Place("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 30});
  RectMask* mask = viewport->AddComponent<RectMask>();
  AddImage("Content", viewport, {}, {150, 100}, Color{1, 0, 0, 1});
  AddText("Caption", viewport, "WWWWWWWWWWWW", 20, {}, {150, 30})->Alignment = TextAnchor::MiddleCenter;
  AddImage("Outside", canvas, {-80, 0}, {20, 20}, Color{0, 0, 1, 1});

  auto frame = Frame();
  // Starts at x = 40 to leave out the unmasked blue square, which covers pixels 10 to 29. What
  // remains must fill the mask's box exactly, although the content and caption are both wider.
  const Ink inside = InkIn(*frame, 40, 0, Width, Height);
  EXPECT_EQ(inside.Left, 80);
  EXPECT_EQ(inside.Right, 119);
  EXPECT_EQ(inside.Top, 45);
  EXPECT_EQ(inside.Bottom, 74);
  EXPECT_THAT(PixelAt(*frame, 20, 60), NearColor(BluePixel)) << "unmasked graphics are not cut";
  EXPECT_THAT(PixelAt(*frame, 81, 46), NearColor(RedPixel));

  // An empty mask hides everything below it, never clipping nothing.
  viewport->GetComponent<RectTransform>()->SizeDelta = {0, 30};
  frame = Frame();
  EXPECT_TRUE(InkIn(*frame, 40, 0, Width, Height).Empty());
  EXPECT_THAT(PixelAt(*frame, 20, 60), NearColor(BluePixel));

  mask->SetEnabled(false);
  frame = Frame();
  // The content is 150 x 100 around the centre, covering pixels 25 to 174 across and 10 to 109
  // down. The point (30, 20) lies inside that but outside the earlier mask.
  EXPECT_THAT(PixelAt(*frame, 30, 20), NearColor(RedPixel)) << "without the mask the content covers the screen";
}

TEST_F(SdlCanvasTest, PressedButtonShowsItsPressedTint) {
  Scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
  Image* face = AddImage("PlayButton", canvas, {}, {60, 30}, Color::White());
  auto* button = face->GetGameObject().AddComponent<Button>();
  button->PressedColor = Color{0.5f, 0.5f, 0.5f, 1};
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });

  auto frame = Frame();
  EXPECT_THAT(PixelAt(*frame, 100, 60), NearColor(WhitePixel));
  // Press and release are posted in separate frames, because the pressed tint can only be seen in
  // a frame drawn between them.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
  frame = Frame();
  EXPECT_TRUE(button->IsPressed());
  // White times 0.5 is 127.5, which rounds to 128.
  EXPECT_THAT(PixelAt(*frame, 100, 60), NearColor(Rgba{128, 128, 128}));
  Mouse(SDL_MOUSEBUTTONUP, 100, 60);
  frame = Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(PixelAt(*frame, 100, 60), NearColor(WhitePixel));
}

TEST_F(SdlCanvasTest, CanvasGroupAlphaFadesImagesAndText) {
  GameObject* panel = Place("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 120});
  auto* group = panel->AddComponent<CanvasGroup>();
  AddImage("Left", panel, {-50, 0}, {40, 40}, Color::White());
  GameObject* inner = Place("Inner", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {80, 80});
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  AddText("Label", inner, "MMM", 30, {}, {80, 80})->Alignment = TextAnchor::MiddleCenter;

  auto frame = Frame();
  // Starts at x = 110, past the left image at 30 to 69, so only the label is measured. The
  // threshold of 32 is below the default because the faded text is expected near 64 and would
  // otherwise not count.
  const int opaqueText = InkIn(*frame, 110, 0, Width, Height, 32).Brightest;
  EXPECT_GT(opaqueText, 240);
  group->Alpha = 0.5f;
  innerGroup->Alpha = 0.5f;
  frame = Frame();
  // The image is under the outer group alone and gets half of 255. The label is under both, so it
  // gets 0.5 * 0.5 * 255, about 64.
  EXPECT_THAT(PixelAt(*frame, 50, 60), NearColor(Rgba{128, 128, 128}));
  EXPECT_NEAR(InkIn(*frame, 110, 0, Width, Height, 32).Brightest, 64, 3) << "nested groups multiply";

  group->Alpha = 0.0f;
  frame = Frame();
  EXPECT_TRUE(InkIn(*frame, 16).Empty());
  // A fully transparent group must be skipped altogether, not drawn with zero alpha.
  EXPECT_EQ(backend->LastFrameStats().UiDrawCalls, 0);
}

TEST_F(SdlCanvasTest, TypedTextReachesTheFocusedField) {
  Scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
  Image* box = AddImage("NameField", canvas, {0, 20}, {160, 30}, Color{0, 0, 0.4f, 1});
  auto* field = box->GetGameObject().AddComponent<InputField>();
  field->TextComponent = AddText("Text", &box->GetGameObject(), "", 18, {}, {150, 30});
  field->TextComponent->Alignment = TextAnchor::MiddleLeft;
  std::vector<std::string> ended;
  field->OnEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });

  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has focus";
  // Posted while nothing has focus, so this text must be lost and not saved up for the field that
  // is focused later.
  Type("ignored");
  Frame();
  EXPECT_EQ(field->GetText(), "");

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
  Mouse(SDL_MOUSEBUTTONUP, 100, 40);
  Frame();
  ASSERT_TRUE(field->IsFocused());
  // Focus is checked after the click's frame, but SDL's text input after one more, which lets the
  // backend follow the focus a frame later. The end of editing is checked the same way.
  Frame();
  EXPECT_TRUE(SDL_IsTextInputActive());

  Type("Zo");
  Type("ë!");
  // Removes just the "!" and leaves "ë", which takes two bytes in UTF-8, whole.
  KeyDown(SDLK_BACKSPACE);
  auto frame = Frame();
  EXPECT_EQ(field->GetText(), "Zoë");
  frame = Frame();
  // The region is exactly the field's box. Its background has a blue of 0.4 * 255 = 102, above the
  // default threshold of 96, so 160 is used to keep the box itself from counting as ink.
  const Ink typed = InkIn(*frame, 20, 25, 180, 55, 160);
  EXPECT_FALSE(typed.Empty()) << "the value is drawn in the field";

  KeyDown(SDLK_KP_ENTER);
  Frame();
  // Matching the whole list shows that the end of editing was reported exactly once.
  EXPECT_THAT(ended, ::testing::ElementsAre("Zoë"));
  EXPECT_FALSE(field->IsFocused());
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlCanvasTest, SteadyUiFrameAllocatesNothing) {
  Scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
  auto texture = SolidTexture(8, 8, GreenPixel);
  Sprite sprite("Green", texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 100.0f, {2, 2, 2, 2});
  GameObject* list = Place("List", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 100});
  list->AddComponent<RectMask>();
  list->AddComponent<CanvasGroup>()->Alpha = 0.8f;
  for (int row = 0; row < 4; ++row) {
    // The rows sit at y = 35, 11, -13 and -37. With a height of 20 the last one ends at -47, still
    // inside the list's mask, which reaches to -50.
    Image* item = AddImage("Row", list, {0, 35.0f - 24.0f * static_cast<float>(row)}, {170, 20}, Color::White());
    item->SpriteSource = &sprite;
    item->Type = ImageType::Sliced;
    item->GetGameObject().AddComponent<Button>();
    Text* label = AddText("Label", &item->GetGameObject(), "Row <color=#FFCC00>" + std::to_string(row) + "</color>", 14, {}, {160, 20});
    label->GetGameObject().AddComponent<Outline>();
  }
  // The first frames may fill caches and grow buffers; the measurement starts after them.
  for (int i = 0; i < 5; ++i) Frame();

  // A copy, because the next frame overwrites the backend's statistics.
  const SdlFrameStats warm = backend->LastFrameStats();
  long allocations = 0;
  {
    Testing::AllocationCounter counter;
    // Calls the runtime directly: the Frame helper also reads the picture back into a new texture,
    // which would be counted as an allocation. The count is compared after the counter's scope so
    // that the test macros stay out of it.
    runtime->Frame();
    allocations = counter.Count();
  }
  const SdlFrameStats& steady = backend->LastFrameStats();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(steady.TextsRasterised, 0);
  EXPECT_EQ(steady.TextureUploads, 0);
  EXPECT_EQ(steady.UiTextRuns, warm.UiTextRuns);
  // Four rows, two colours per label, and for each the text plus its four outline copies, 40 runs.
  // The exact number shows that the frame really drew everything and did not avoid allocating by
  // skipping work.
  EXPECT_EQ(steady.UiTextRuns, 4 * 2 * 5);
  EXPECT_EQ(steady.UiDrawCalls, warm.UiDrawCalls);
}

}  // namespace
}  // namespace Engine::SdlTest
