/*
 * Queues hand-made SDL events and checks what the backend makes of them: pointers, text editing,
 * keys, back presses, quit requests and window state. Events posted before one NextFrame all land
 * in that frame, which is how the tests build taps shorter than a frame and mixed input in a fixed
 * order. Results are read from Input and WindowState, whose static state outlives a test, so the
 * fixture resets both before and after. SDL counts y from the top and Input from the bottom, so
 * expected positions are flipped.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenScene.h"
#include "PostedEvents.h"
#include "engine/core/Application.h"
#include "engine/core/WindowState.h"
#include "engine/input/Input.h"

namespace Engine::SdlTest {
namespace {

// Mouse events carry pixels and finger events carry fractions of the window, so finger
// expectations are scaled by these.
constexpr float Width = OffscreenScene::Width;
constexpr float Height = OffscreenScene::Height;

// SDL events posted the way SDL's own drivers report them, read by the backend's next frame.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(view.backend, nullptr);
    // This setting is static and outlasts the fixture, which is why TearDown sets it to 60 again.
    Application::SetTargetFrameRate(0);
    Input::Reset();
    WindowState::Reset();
  }
  void TearDown() override {
    Application::SetTargetFrameRate(60);
    Input::Reset();
    WindowState::Reset();
  }

  // SDL marks mouse events that it makes up from touches with SDL_TOUCH_MOUSEID in `which`; the
  // default stands for a real mouse.
  static void Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    Post(e);
  }
  // x and y are fractions of the window, from 0 to 1 with y downwards. All fingers share one touch
  // device, so only the finger id tells them apart.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Post(e);
  }
  // Unlike KeyDown, this can also release a key and set its scancode. With the scancode left
  // unknown, the backend has only the key symbol to go by.
  static void GameKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = modifiers;
    Post(e);
  }
  static void Window(Uint8 change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    Post(e);
  }
  // The frame's text editing as "kind:text" entries, in order.
  static std::vector<std::string> TextEvents() {
    std::vector<std::string> out;
    for (const TextInputEvent& event : Input::TextInput()) {
      const char* kind = event.Kind == TextInputKind::Typed    ? "typed:"
                         : event.Kind == TextInputKind::Pasted ? "pasted:"
                         : event.Kind == TextInputKind::Enter  ? "enter"
                                                               : "backspace";
      // The text is appended for every kind, so a plain "enter" or "backspace" in an expectation
      // also shows that the event carried no text.
      out.push_back(kind + std::string(Input::TextOf(event)));
    }
    return out;
  }

  // Input as the game sees it in the next frame; the previous frame's input is retired first.
  void NextFrame() {
    Input::EndFrame();
    view.backend->BeginFrame();
  }

  // Takes the position as Input reports it, so callers flip y themselves: Height - y for the
  // mouse, (1 - y) * Height for a finger.
  static void ExpectPointer(int id, PointerPhase phase, Vector2 position) {
    const Pointer* p = Input::FindPointer(id);
    ASSERT_NE(p, nullptr) << "pointer " << id;
    EXPECT_EQ(p->Phase, phase) << "pointer " << id;
    EXPECT_FLOAT_EQ(p->Position.x, position.x) << "pointer " << id;
    EXPECT_FLOAT_EQ(p->Position.y, position.y) << "pointer " << id;
  }

  OffscreenScene view;
};

TEST_F(SdlInputTest, LeftButtonDragIsPointerZeroWithYFromTheBottom) {
  Motion(10, 10);
  NextFrame();
  EXPECT_TRUE(Input::Pointers().empty()) << "hovering is not touching";

  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 30);
  NextFrame();
  ExpectPointer(0, PointerPhase::Began, {100, Height - 30});

  // Two moves in one frame give one pointer at the last position. Delta spans the whole frame: x
  // goes from 100 to 120, so 20; y goes from Height - 30 to Height - 50, so -20.
  Motion(110, 40);
  Motion(120, 50);
  NextFrame();
  ExpectPointer(0, PointerPhase::Moved, {120, Height - 50});
  EXPECT_FLOAT_EQ(Input::FindPointer(0)->Delta.x, 20.0f);
  EXPECT_FLOAT_EQ(Input::FindPointer(0)->Delta.y, -20.0f);

  // No motion comes before the release, so the end position must be taken from the button event
  // itself.
  MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 125, 55);
  NextFrame();
  ExpectPointer(0, PointerPhase::Ended, {125, Height - 55});

  // The ended pointer was reported for one frame only, and moving without a button starts no new
  // one.
  Motion(60, 60);
  NextFrame();
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(SdlInputTest, OtherButtonsAndTouchCopiesOfTheMouseAreNotPointers) {
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
  // The touch itself already arrives as a finger event; counting its mouse copy too would report
  // one touch as two pointers.
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID);
  Motion(60, 60, SDL_TOUCH_MOUSEID);
  NextFrame();
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(SdlInputTest, FingersArePointersFromOneWithStableIds) {
  // Ids start at 1 because 0 belongs to the mouse. A finger at y 0.25 from the top is expected at
  // 0.75 of the height.
  Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f);
  NextFrame();
  ExpectPointer(1, PointerPhase::Began, {0.25f * Width, 0.75f * Height});
  ExpectPointer(2, PointerPhase::Began, {0.75f * Width, 0.5f * Height});

  Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f);
  // The lifted finger still keeps id 1 in this frame, to report its end at the release position;
  // the id is free from the next frame on.
  Finger(SDL_FINGERUP, 501, 0.3f, 0.25f);
  NextFrame();
  ExpectPointer(1, PointerPhase::Ended, {0.3f * Width, 0.75f * Height});
  ExpectPointer(2, PointerPhase::Moved, {0.5f * Width, 0.5f * Height});

  // A new finger takes the lowest free id; the one still down keeps its own.
  Finger(SDL_FINGERDOWN, 503, 0.1f, 0.9f);
  Finger(SDL_FINGERMOTION, 502, 0.6f, 0.5f);
  NextFrame();
  ExpectPointer(1, PointerPhase::Began, {0.1f * Width, 0.1f * Height});
  ExpectPointer(2, PointerPhase::Moved, {0.6f * Width, 0.5f * Height});

  Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f);  // never went down
  Finger(SDL_FINGERUP, 999, 0.5f, 0.5f);
  // Fingers 502 and 503 sent nothing in this frame, yet both stay: a pointer lives until its
  // finger goes up.
  NextFrame();
  EXPECT_EQ(Input::Pointers().size(), 2u);
}

TEST_F(SdlInputTest, MouseAndFingersTogether) {
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20);
  // SDL's finger id 1 and pointer id 1 match by chance; the pointer id is simply the lowest free
  // one.
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  NextFrame();
  ExpectPointer(0, PointerPhase::Began, {20, Height - 20});
  ExpectPointer(1, PointerPhase::Began, {0.5f * Width, 0.5f * Height});
}

TEST_F(SdlInputTest, EscapeAndAndroidBackPressBack) {
  struct Case {
    SDL_Keycode Key;
    bool Repeat;
    bool Back;
  };
  // The repeated Escape must not count, or holding the key would go back again and again.
  for (const Case& c : {Case{SDLK_ESCAPE, false, true}, Case{SDLK_AC_BACK, false, true}, Case{SDLK_ESCAPE, true, false},
                        Case{SDLK_SPACE, false, false}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.Key));
    KeyDown(c.Key, c.Repeat);
    // Retires the back press of the case before, so each case sees only its own key.
    NextFrame();
    EXPECT_EQ(Input::BackPressed(), c.Back);
  }
}

TEST_F(SdlInputTest, SdlTextInputIsOnOnlyWhileAFieldWantsIt) {
  NextFrame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  // This only records the wish; the expectation is checked after a frame has passed it on to SDL.
  Input::SetTextInputWanted(true);
  NextFrame();
  EXPECT_TRUE(SDL_IsTextInputActive());
  Input::SetTextInputWanted(false);
  NextFrame();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlInputTest, TypedTextAndEditingKeysArriveInOrder) {
  Input::SetTextInputWanted(true);
  // Lets the backend switch text input on before anything is typed.
  NextFrame();
  Type("Zo");
  KeyDown(SDLK_BACKSPACE);
  KeyDown(SDLK_BACKSPACE, true);  // a held Backspace keeps deleting
  Type("ë 🐍");
  KeyDown(SDLK_RETURN);
  KeyDown(SDLK_RETURN, true);  // a held Enter does not submit again
  KeyDown(SDLK_KP_ENTER);
  KeyDown(SDLK_a);  // letters arrive as text, not as keys
  NextFrame();
  // Eight inputs leave six entries: the repeated Return and the letter key are missing, while the
  // repeated Backspace is there.
  EXPECT_THAT(TextEvents(), ::testing::ElementsAre("typed:Zo", "backspace", "backspace", "typed:ë 🐍", "enter", "enter"));
  EXPECT_FALSE(Input::BackPressed());
}

TEST_F(SdlInputTest, CtrlVPastesTheClipboardIntoAWantingField) {
  // The clipboard lives in the video subsystem; the dummy driver keeps it in memory.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_SetClipboardText("Glimb ✓"), 0) << SDL_GetError();

  KeyDown(SDLK_v, false, KMOD_LCTRL);
  NextFrame();
  EXPECT_TRUE(TextEvents().empty()) << "no field to paste into";

  Input::SetTextInputWanted(true);
  NextFrame();
  // Without Ctrl, V is no paste. The right Ctrl key works like the left, so exactly one entry is
  // expected.
  KeyDown(SDLK_v);
  KeyDown(SDLK_v, false, KMOD_RCTRL);
  NextFrame();
  EXPECT_THAT(TextEvents(), ::testing::ElementsAre("pasted:Glimb ✓"));

  SDL_SetClipboardText("");
  KeyDown(SDLK_v, false, KMOD_LCTRL);
  NextFrame();
  EXPECT_TRUE(TextEvents().empty()) << "an empty clipboard pastes nothing";
  // Pairs with the SDL_InitSubSystem above; SDL counts how often each subsystem was started.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlInputTest, FocusLossEndsAHeldMouse) {
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40);
  // Moves the held mouse off its starting point. Focus loss carries no position, so the pointer
  // has to end at this last known one.
  Motion(50, 45);
  NextFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Post(focus);
  NextFrame();
  ExpectPointer(0, PointerPhase::Ended, {50, Height - 45});
  MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 60);  // the late release changes nothing
  NextFrame();
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(SdlInputTest, QuitAndWindowCloseAskToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const SDL_Event& event : {quit, close}) {
    // A new backend for each event, so that a request left by SDL_QUIT cannot satisfy the check
    // for the window close.
    OffscreenScene fresh;
    ASSERT_NE(fresh.backend, nullptr);
    // Takes in whatever is already queued, so that the request seen later can only come from the
    // posted event.
    fresh.backend->BeginFrame();
    EXPECT_FALSE(fresh.backend->QuitRequested());
    Post(event);
    fresh.backend->BeginFrame();
    EXPECT_TRUE(fresh.backend->QuitRequested());
  }
}

TEST_F(SdlInputTest, GameKeysAreHeldUntilReleasedAndPressedInTheFrameTheyWentDown) {
  // Sent without a scancode, so it must be recognised by its symbol, while W below must be
  // recognised by its scancode.
  GameKey(SDL_KEYDOWN, SDLK_LEFT);
  // WASD by their place: on a French keyboard the key where W is says 'z'.
  GameKey(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W);
  // The right Shift key alone is enough for KeyCode::Shift.
  GameKey(SDL_KEYDOWN, SDLK_RSHIFT);
  NextFrame();
  EXPECT_TRUE(Input::IsKeyHeld(KeyCode::Left));
  EXPECT_TRUE(Input::WasKeyPressed(KeyCode::Left));
  EXPECT_TRUE(Input::IsKeyHeld(KeyCode::W));
  EXPECT_TRUE(Input::IsKeyHeld(KeyCode::Shift));
  EXPECT_FALSE(Input::IsKeyHeld(KeyCode::Right));

  GameKey(SDL_KEYUP, SDLK_LEFT);
  NextFrame();
  EXPECT_FALSE(Input::IsKeyHeld(KeyCode::Left));
  EXPECT_TRUE(Input::IsKeyHeld(KeyCode::W));
  EXPECT_FALSE(Input::WasKeyPressed(KeyCode::W)) << "pressed only in the frame it went down";

  // A tap shorter than a frame still counts as a press.
  GameKey(SDL_KEYDOWN, SDLK_SPACE);
  GameKey(SDL_KEYUP, SDLK_SPACE);
  NextFrame();
  EXPECT_TRUE(Input::WasKeyPressed(KeyCode::Space));
  EXPECT_FALSE(Input::IsKeyHeld(KeyCode::Space));
}

TEST_F(SdlInputTest, FullScreenShortcutsAreNotEnter) {
  // With Alt held, Return must reach neither the text events nor the game keys.
  GameKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  GameKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
  NextFrame();
  EXPECT_TRUE(TextEvents().empty());
  EXPECT_FALSE(Input::WasKeyPressed(KeyCode::Enter));

  // No release was posted for the Return above, yet this one counts as a fresh press: the shortcut
  // left no key marked as held.
  GameKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  NextFrame();
  EXPECT_THAT(TextEvents(), ::testing::ElementsAre("enter"));
  EXPECT_TRUE(Input::WasKeyPressed(KeyCode::Enter));
}

TEST_F(SdlInputTest, MinimisingAndFocusAreReportedAndLetGoOfHeldInput) {
  int changes = 0;
  const int token = WindowState::Subscribe([&changes] { ++changes; });
  GameKey(SDL_KEYDOWN, SDLK_UP);
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40);
  NextFrame();

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  NextFrame();
  EXPECT_FALSE(WindowState::HasFocus());
  EXPECT_FALSE(WindowState::IsMinimised()) << "an unfocused window keeps running";
  EXPECT_FALSE(Input::IsKeyHeld(KeyCode::Up)) << "its release would never be reported";
  ExpectPointer(0, PointerPhase::Ended, {40, Height - 40});

  // Pressed and minimised within one frame: the later window event also lets go of a key that went
  // down just before it.
  GameKey(SDL_KEYDOWN, SDLK_DOWN);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  NextFrame();
  EXPECT_TRUE(WindowState::IsMinimised());
  EXPECT_FALSE(Input::IsKeyHeld(KeyCode::Down));

  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  NextFrame();
  EXPECT_FALSE(WindowState::IsMinimised());
  EXPECT_TRUE(WindowState::HasFocus());
  // One call per change: focus lost, minimised, restored, focus gained. The last two share a frame
  // and are still reported separately.
  EXPECT_EQ(changes, 4);
  // The callback holds a reference to the local counter, so it must be gone before the test
  // returns.
  WindowState::Unsubscribe(token);
}

}  // namespace
}  // namespace Engine::SdlTest
