/*
 * Feeds simulated pointer input to the event system and compares the events that handlers hear, in
 * order, with an expected log. Panels built by the fixture carry a recorder that appends to one
 * shared log, so entries from different panels show the order of the calls between them. Input
 * calls only take effect when a frame is run: the event system updates first, then the input of
 * that frame is ended. Screen and input state live outside the scene, so the fixture sets them up
 * for each test, and the log is cleared between the phases of a test.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Writes every event it hears as "event name pointer" into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  explicit Recorder(std::vector<std::string>& log) : log(&log) {}
  void OnPointerDown(const PointerEventData& d) override { Write("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Write("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Write("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Write("begin", d); }
  void OnDrag(const PointerEventData& d) override { Write("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Write("end", d); }

 private:
  void Write(const char* what, const PointerEventData& d) {
    log->push_back(std::string(what) + " " + GetGameObject().Name() + " " + std::to_string(d.PointerId));
  }
  // Borrowed from the fixture, which owns the log. A pointer to one common vector is what makes
  // entries from several panels comparable in order.
  std::vector<std::string>* log;
};

using Log = std::vector<std::string>;

// An 800 x 600 screen and canvas, one canvas unit per pixel: pixel (400, 300) is the centre.
class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    // Input state outlives a test, so a pointer left down by an earlier one would otherwise count
    // as held here. The teardown resets it again for whatever runs next.
    Input::Reset();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override { Input::Reset(); }

  // The centre is an offset from the parent's centre with y up. Directly on the canvas, {50, 0}
  // with size {100, 100} covers pixels 400 to 500 across and 250 to 350 up. Among overlapping
  // siblings the one created later is on top, so the order of calls matters. Without a recorder,
  // the panel still catches rays but logs nothing itself.
  GameObject* Panel(const char* name, Vector2 centre, Vector2 size, GameObject* parent = nullptr, bool record = true) {
    GameObject* o = scene.CreateObject(name, parent ? parent : canvas);
    o->AddComponent<Image>();
    // No RectTransform is added by hand: adding the Image has to have supplied one, or this
    // pointer would be null.
    auto* rt = o->GetComponent<RectTransform>();
    rt->AnchoredPosition = centre;
    rt->SizeDelta = size;
    if (record) o->AddComponent<Recorder>(log);
    return o;
  }

  void Frame() {
    // The update has to come first, because ending the frame retires the input it reads.
    events->Update();
    Input::EndFrame();
  }
  // Press and release get a frame each, so the event system sees the pointer held in between. The
  // pointer does not move, so no drag can start.
  void Tap(int id, Vector2 at) {
    Input::PointerDown(id, at);
    Frame();
    Input::PointerUp(id, at);
    Frame();
  }

  Scene scene;
  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
  Log log;
};

TEST_F(EventSystemTest, TheTopMostTargetGetsThePointer) {
  Panel("Back", {0, 0}, {200, 200});
  GameObject* front = Panel("Front", {50, 0}, {100, 100});
  // Pixel 450 lies in both panels, as Back spans 300 to 500 and Front 400 to 500. The whole exact
  // log is compared, so Back hearing anything would fail the test.
  Tap(0, {450, 300});
  EXPECT_EQ(log, (Log{"down Front 0", "up Front 0", "click Front 0"}));

  log.clear();
  Tap(0, {330, 300});  // only the back panel is there
  EXPECT_EQ(log, (Log{"down Back 0", "up Back 0", "click Back 0"}));

  // A graphic that is not a raycast target lets the ray through.
  log.clear();
  front->GetComponent<Image>()->RaycastTarget = false;
  Tap(0, {450, 300});
  EXPECT_EQ(log.front(), "down Back 0");

  // A root canvas sorted higher is on top of the first one.
  log.clear();
  GameObject* overlay = scene.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->SortingOrder = 1;
  Panel("Popup", {0, 0}, {50, 50}, overlay);
  Tap(0, {400, 300});
  EXPECT_EQ(log.front(), "down Popup 0");
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorWithAHandler) {
  GameObject* card = Panel("Card", {0, 0}, {200, 200});
  // Icon has an image but no recorder. It is the graphic hit, and the events climb to Card, whose
  // name is the one logged. The unusual pointer id shows that the id is passed on unchanged.
  Panel("Icon", {0, 0}, {20, 20}, card, false);
  Tap(3, {400, 300});
  EXPECT_EQ(log, (Log{"down Card 3", "up Card 3", "click Card 3"}));
}

TEST_F(EventSystemTest, MovingPastTheDragThresholdDragsInsteadOfClicking) {
  Panel("Stick", {0, 0}, {400, 400});
  Input::PointerDown(1, {400, 300});
  Frame();
  Input::PointerMove(1, {405, 300});  // 5 px: still a tap
  Frame();
  Input::PointerUp(1, {405, 300});
  Frame();
  EXPECT_EQ(log, (Log{"down Stick 1", "up Stick 1", "click Stick 1"}));

  log.clear();
  Input::PointerDown(1, {400, 300});
  Frame();
  // 12 pixels exceed the threshold of 10 that applies at this density. The begin event and the
  // first drag arrive in the same frame, and the next move adds the second drag. Once a drag has
  // begun, the release gives up and end, but no click.
  Input::PointerMove(1, {412, 300});
  Frame();
  Input::PointerMove(1, {420, 300});
  Frame();
  Input::PointerUp(1, {420, 300});
  Frame();
  EXPECT_EQ(log, (Log{"down Stick 1", "begin Stick 1", "drag Stick 1", "drag Stick 1", "up Stick 1", "end Stick 1"}));

  // At twice the density the threshold is twice as many pixels.
  log.clear();
  Screen::Set(800, 600, 192.0f);
  EXPECT_FLOAT_EQ(events->DragThresholdPixels(), 20.0f);
  Input::PointerDown(1, {400, 300});
  Frame();
  // 15 pixels would have been a drag at the former density but stay below the new threshold of 20.
  Input::PointerMove(1, {415, 300});
  Frame();
  Input::PointerUp(1, {415, 300});
  Frame();
  EXPECT_EQ(log.back(), "click Stick 1");
}

// On a slow frame the mouse may be let go of and a button tapped before the next frame runs.
TEST_F(EventSystemTest, ATapWithinOneFrameClicksAlsoRightAfterAHeldPointerIsLetGo) {
  Panel("Arena", {-250, 0}, {300, 600});
  Panel("Button", {200, 0}, {100, 100});
  Input::PointerDown(0, {150, 300});
  Frame();
  Input::PointerMove(0, {100, 300});
  Frame();
  // Drops the down, begin and drag entries, leaving just what follows the release.
  log.clear();
  // Three input events queue up before one frame. The pointer was held, so the first frame
  // delivers only its release, to Arena. The new press and release at pixel 600 wait for the
  // second frame, where Button gets a full tap under the same pointer id.
  Input::PointerUp(0, {100, 300});
  Input::PointerDown(0, {600, 300});
  Input::PointerUp(0, {600, 300});
  Frame();
  EXPECT_EQ(log, (Log{"up Arena 0", "end Arena 0"}));
  Frame();
  EXPECT_EQ(log, (Log{"up Arena 0", "end Arena 0", "down Button 0", "up Button 0", "click Button 0"}));

  log.clear();
  Input::PointerDown(0, {600, 300});  // nothing held: the whole tap in one frame
  Input::PointerUp(0, {600, 300});
  Frame();
  EXPECT_EQ(log, (Log{"down Button 0", "up Button 0", "click Button 0"}));
  // A further empty frame must not replay the tap, so the log stays at three entries.
  Frame();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventSystemTest, TwoFingersAreTrackedApart) {
  Panel("Left", {-200, 0}, {100, 100});
  Panel("Right", {200, 0}, {100, 100});
  Input::PointerDown(1, {200, 300});
  Input::PointerDown(2, {600, 300});
  Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject(1));
  EXPECT_TRUE(events->IsPointerOverGameObject(2));
  // Finger 1 slides onto the right panel and lifts there: no click for either panel.
  Input::PointerMove(1, {600, 310});
  // The finger moved some 400 pixels, so this is a drag. Its events stay with Left, where the
  // press began, although the finger is now over Right.
  Frame();
  Input::PointerUp(1, {600, 310});
  Frame();
  Input::PointerUp(2, {600, 300});
  Frame();
  EXPECT_EQ(log, (Log{"down Left 1", "down Right 2", "begin Left 1", "drag Left 1", "up Left 1", "end Left 1",
                      "up Right 2", "click Right 2"}));
  EXPECT_FALSE(events->IsPointerOverGameObject(1));
  // Finger 4 is down but touches no panel. The canvas alone does not count as an object under the
  // pointer.
  Input::PointerDown(4, {10, 10});
  Frame();
  EXPECT_FALSE(events->IsPointerOverGameObject(4));
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockLetsRaysThrough) {
  Panel("Under", {0, 0}, {200, 200});
  // Dim covers the whole screen and is created after Under, so it would take the tap if its group
  // did not let rays pass.
  GameObject* dim = Panel("Dim", {0, 0}, {800, 600});
  auto* group = dim->AddComponent<CanvasGroup>();
  group->BlocksRaycasts = false;
  Tap(0, {400, 300});
  EXPECT_EQ(log.front(), "down Under 0");
  log.clear();
  group->BlocksRaycasts = true;
  group->Alpha = 0.0f;  // invisible but still blocking
  Tap(0, {400, 300});
  EXPECT_EQ(log.front(), "down Dim 0");
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
  GameObject* o = Panel("Play", {0, 0}, {100, 50}, nullptr, false);
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });

  Input::PointerDown(0, {400, 300});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  // The test's frame runs just the event system, so the button's late update is called by hand
  // before the tint is read.
  button->LateUpdate();
  EXPECT_EQ(o->GetComponent<Image>()->StateTint(), button->PressedColor);
  Input::PointerUp(0, {400, 300});
  Frame();
  EXPECT_EQ(clicks, 1);

  button->Interactable = false;
  Tap(0, {400, 300});
  EXPECT_EQ(clicks, 1);
  button->LateUpdate();
  EXPECT_EQ(o->GetComponent<Image>()->StateTint(), button->DisabledColor);

  button->Interactable = true;
  // The group sits on the canvas while the button's own flag is back to true, so it is the
  // ancestor that stops this click.
  canvas->AddComponent<CanvasGroup>()->Interactable = false;
  Tap(0, {400, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ObjectsDestroyedMidPressAreForgotten) {
  GameObject* doomed = Panel("Doomed", {0, 0}, {100, 100});
  Input::PointerDown(0, {400, 300});
  Frame();
  // The panel is gone before the release arrives. The event system must not call into it, so the
  // log keeps only the entry of the press.
  scene.Destroy(doomed);
  scene.FlushDestroyed();
  Input::PointerUp(0, {400, 300});
  Frame();
  EXPECT_EQ(log, (Log{"down Doomed 0"}));
}

}  // namespace
}  // namespace Engine
