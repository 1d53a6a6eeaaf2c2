/*
 * Runs the game in an SDL window or on an offscreen surface, with all state in `Parts`.
 * `BeginFrame` shows the picture left by the last `Present`, paces the frame and passes queued
 * events to `Input`, `WindowState` and `Screen`; `Present` only draws and marks the frame pending.
 * A frame can therefore be read back between the two calls. `UpdateScreen` sets the pixel size and
 * scale that both drawing and pointer positions rely on, so it must run after every size change.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/backend/sdl/FontMetrics.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlFontSet.h"
#include "engine/backend/sdl/SdlGamepads.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlSceneDrawer.h"
#include "engine/backend/sdl/WindowFit.h"
#include "engine/backend/sdl/WindowMemory.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WindowState.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// In window units, for when neither the options nor a remembered placement give a size.
constexpr int DefaultWidth = 1280;
constexpr int DefaultHeight = 720;
// While minimised the backend waits this long for an event between frames instead of spinning.
constexpr int MinimisedWaitMilliseconds = 100;
// A renderer that claims vsync but presents this many frames in a row in under half a refresh
// (a virtual display, a driver that ignores the swap interval) is paced by sleeping instead.
constexpr int ShortFramesBeforeSleeping = 30;

// SDL, SDL_ttf and SDL_image for as long as a backend lives. SDL counts subsystem starts, so
// backends may come and go (tests create many).
class Libraries {
 public:
  explicit Libraries(Uint32 subsystems) : flags(subsystems) {
    // If this fails the others are not tried, and the flags tell the destructor what to shut down.
    sdlReady = SDL_InitSubSystem(flags) == 0;
    if (!sdlReady) return;
    ttfReady = TTF_Init() == 0;
    // `IMG_Init` returns the formats it has ready, so the PNG bit is checked rather than zero.
    imageReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  }
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries() {
    if (imageReady) IMG_Quit();
    if (ttfReady) TTF_Quit();
    if (!sdlReady) return;
    SDL_QuitSubSystem(flags);
    // Full shutdown waits until no subsystem is in use, so another backend still alive keeps SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // PNG support is left out: the backend opens without it.
  bool Ready() const { return sdlReady && ttfReady; }

 private:
  Uint32 flags;
  bool sdlReady = false;
  bool ttfReady = false;
  bool imageReady = false;
};

// That driver has no screen to show a window on, so `Create` then works offscreen.
bool DummyVideoDriver() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  return driver != nullptr && std::string_view(driver) == "dummy";
}

// The key of the game a keyboard key is, if any: letters by their place, the others by meaning.
std::optional<KeyCode> GameKey(const SDL_Keysym& key) {
  // By place, so the four keys keep their shape: on a French keyboard the key in the W position
  // types Z and still means W.
  switch (key.scancode) {
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    default: break;
  }
  switch (key.sym) {
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::Shift;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_TAB: return KeyCode::Tab;
    default: return std::nullopt;
  }
}

bool IsEnter(SDL_Keycode sym) { return sym == SDLK_RETURN || sym == SDLK_KP_ENTER; }

// The usable part of a display (without panels and docks), else the whole display.
Sdl::WindowBox UsableArea(int display) {
  SDL_Rect area{};
  // Both calls return 0 on success, so the second is asked only when the first fails. If both fail
  // the box is empty.
  if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0) return {};
  return {area.x, area.y, area.w, area.h};
}

// The display showing the point, else the first.
int DisplayAt(int x, int y) {
  const SDL_Point point{x, y};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) return display;
  }
  return 0;
}

// One finger on the screen and the pointer id it was given.
struct Finger {
  SDL_TouchID Touch;
  SDL_FingerID Id;
  // From 1 up: 0 is the mouse, and also what `FindFinger` returns for an unknown finger.
  int Pointer;
};

}  // namespace

// The order of the members matters, as they are destroyed from the last to the first: the drawer
// goes before its renderer, the renderer before the window or surface it draws on, and `libraries`
// after everything that still needs SDL.
struct SdlBackend::Parts {
  // Offscreen work asks for events only, so it needs no display.
  explicit Parts(bool isOffscreen) : offscreen(isOffscreen), libraries(isOffscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) {}

  bool Open(const Options& options);
  bool OpenWindow(const Options& options);
  void UpdateScreen();
  void Resize(int width, int height);
  void ToggleFullscreen();
  bool IsFullscreen() const;
  void NoteWindowedPlacement();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void ReleaseHeldInput();
  void WaitForFrameTime();
  void NoteFrameTime(double seconds);
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  void FollowTextInputWanted();
  Vector2 MousePoint(int x, int y) const;
  Vector2 FingerPoint(float x, float y) const;
  int AcquireFinger(SDL_TouchID touch, SDL_FingerID id);
  int FindFinger(SDL_TouchID touch, SDL_FingerID id) const;
  void ReleaseFinger(SDL_TouchID touch, SDL_FingerID id);
  bool VsyncPaces() const;

  const bool offscreen;
  Libraries libraries;
  Sdl::Gamepads gamepads;
  // The image drawn on when offscreen; null with a window.
  Sdl::SurfacePtr target;
  Sdl::WindowPtr window;
  Sdl::RendererPtr renderer;
  std::unique_ptr<Sdl::SceneDrawer> drawer;
  std::string rendererName;

  // In renderer pixels, which on a dense display are more than the window's own units.
  int width = 0;
  int height = 0;
  float dpiOverride = 0.0f;
  std::function<Rect(int, int)> safeArea;
  // Renderer pixels for one window unit: 2 when a window 1280 wide has an output of 2560. Mouse
  // positions are scaled by it.
  float pixelsPerPointX = 1.0f;
  float pixelsPerPointY = 1.0f;
  bool quit = false;
  // Drawn by `Present` but not shown yet; `BeginFrame` clears it.
  bool framePending = false;
  bool textInputOn = false;
  // Where the window was when last shown windowed, stored for the next run when remembering.
  bool rememberPlacement = false;
  std::optional<Sdl::WindowBox> windowed;

  // Whether vsync is believed to work; `NoteFrameTime` clears it when the frames prove otherwise.
  bool vsync = false;
  // 0 when unknown, and then frames are paced by sleeping.
  int refreshRate = 0;
  int shortFrames = 0;
  Clock::time_point lastFrame = Clock::now();
  // When the next frame is due; kept up only while pacing by sleeping.
  Clock::time_point nextFrame = lastFrame;

  // The left button went down and its release has not been reported yet.
  bool mouseHeld = false;
  // The last point reported, reused when `ReleaseHeldInput` has to make up a release.
  Vector2 mousePosition;
  std::vector<Finger> fingers;
};

// Opens in order of need: a surface or window, its renderer, then the drawer and fonts. Any
// failure up to the renderer returns false with a warning, and what was opened is released along
// with the `Parts`.
bool SdlBackend::Parts::Open(const Options& options) {
  if (!libraries.Ready()) {
    Log::Warning(std::string("[SDL] cannot start SDL: ") + SDL_GetError());
    return false;
  }
  // For the offscreen surface; `OpenWindow` chooses its own size.
  const int w = options.Width > 0 ? options.Width : DefaultWidth;
  const int h = options.Height > 0 ? options.Height : DefaultHeight;
  dpiOverride = options.Dpi;
  safeArea = options.SafeArea;
  if (offscreen) {
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target) renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
  } else if (OpenWindow(options)) {
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Second try without demands, so a machine lacking acceleration or vsync still gets a
    // renderer.
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
  }
  if (!renderer) {
    Log::Warning(std::string("[SDL] cannot open a renderer: ") + SDL_GetError());
    return false;
  }

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  rendererName = info.name ? info.name : "";
  // Taken from what the renderer reports, not from what was asked of it.
  vsync = window && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  if (window && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.get()), &mode) == 0) refreshRate = mode.refresh_rate;

  SdlSpritePath path = options.SpritePath;
  // The automatic choice: plain copies for the software renderer, batches for the others.
  if (path == SdlSpritePath::Auto) path = rendererName == "software" ? SdlSpritePath::Copies : SdlSpritePath::Batched;
  const std::filesystem::path fontFile = options.FontFile.empty() ? Sdl::FontSet::BundledFile() : options.FontFile;
  drawer = std::make_unique<Sdl::SceneDrawer>(renderer.get(), path, fontFile);
  // The same file the drawer got, so layout measures with the font that is drawn.
  InstallFontMetrics(fontFile);
  // SDL starts with text input on where there is a keyboard; it stays off until a field wants it.
  textInputOn = SDL_IsTextInputActive() == SDL_TRUE;
  FollowTextInputWanted();
  // Needs the renderer and window, and sets the width and height logged next.
  UpdateScreen();
  Log::Info("[SDL] " + rendererName + " renderer, " + std::to_string(width) + "x" + std::to_string(height) +
            (offscreen ? " offscreen" : (vsync ? ", vsync" : "")));
  return true;
}

bool SdlBackend::Parts::OpenWindow(const Options& options) {
  rememberPlacement = options.RememberPlacement;
  const std::optional<Sdl::WindowBox> remembered = rememberPlacement ? Sdl::WindowMemory::Load() : std::nullopt;
  Sdl::WindowBox wanted{0, 0, DefaultWidth, DefaultHeight};
  // A size in the options beats the remembered one, but only if both numbers are given; the
  // remembered position is used either way.
  if (options.Width > 0 && options.Height > 0) {
    wanted.Width = options.Width;
    wanted.Height = options.Height;
  } else if (remembered) {
    wanted.Width = remembered->Width;
    wanted.Height = remembered->Height;
  }
  // If the remembered corner is on no present display, this is the first display's area.
  const Sdl::WindowBox area = UsableArea(remembered ? DisplayAt(remembered->X, remembered->Y) : 0);
  if (remembered) {
    wanted.X = remembered->X;
    wanted.Y = remembered->Y;
  } else {
    // Centred: 1280 in an area 1920 wide starting at 0 gives (1920 - 1280) / 2 = 320.
    wanted.X = area.X + (area.Width - wanted.Width) / 2;
    wanted.Y = area.Y + (area.Height - wanted.Height) / 2;
  }
  const Sdl::WindowBox box = Sdl::FitWindow(wanted, area);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window.reset(SDL_CreateWindow(options.Title.c_str(), box.X, box.Y, box.Width, box.Height, flags));
  if (!window) return false;
  // Noted at once, so a game started in full screen has a place to return to.
  windowed = box;
  return true;
}

void SdlBackend::Parts::Resize(int w, int h) {
  // Leaves full screen first, as the size and position asked for are those of a normal window.
  if (IsFullscreen()) SDL_SetWindowFullscreen(window.get(), 0);
  // The window's frame, where a window manager reports one, must fit on the display too.
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  // The display index is negative on error, which becomes the first display.
  Sdl::WindowBox area = UsableArea(std::max(SDL_GetWindowDisplayIndex(window.get()), 0));
  // SDL places the inside of the window, without its frame. A title bar of 30 moves the area's top
  // down by 30 and takes 30 off its height.
  area = {area.X + left, area.Y + top, area.Width - left - right, area.Height - top - bottom};
  Sdl::WindowBox wanted{0, 0, w, h};
  SDL_GetWindowPosition(window.get(), &wanted.X, &wanted.Y);
  const Sdl::WindowBox box = Sdl::FitWindow(wanted, area);
  SDL_SetWindowSize(window.get(), box.Width, box.Height);
  SDL_SetWindowPosition(window.get(), box.X, box.Y);
}

// The desktop full screen flag contains this bit, so both kinds are recognised.
bool SdlBackend::Parts::IsFullscreen() const { return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlBackend::Parts::ToggleFullscreen() {
  if (!window) return;
  const bool full = !IsFullscreen();
  // Must come before the switch: once in full screen, the placement is no longer noted.
  if (full) NoteWindowedPlacement();
  if (SDL_SetWindowFullscreen(window.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[SDL] cannot switch full screen: ") + SDL_GetError());
    return;
  }
  Log::Info(full ? "[SDL] full screen" : "[SDL] windowed");
  // Back from full screen the window takes its old place again, also where no window manager
  // restores it.
  if (!full && windowed) {
    SDL_SetWindowSize(window.get(), windowed->Width, windowed->Height);
    SDL_SetWindowPosition(window.get(), windowed->X, windowed->Y);
  }
}

void SdlBackend::Parts::NoteWindowedPlacement() {
  if (!window || IsFullscreen()) return;
  const Uint32 flags = SDL_GetWindowFlags(window.get());
  // A minimised or maximised window keeps the last normal placement on record.
  if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
  Sdl::WindowBox box;
  SDL_GetWindowPosition(window.get(), &box.X, &box.Y);
  SDL_GetWindowSize(window.get(), &box.Width, &box.Height);
  windowed = box;
}

void SdlBackend::Parts::UpdateScreen() {
  float dpi = 0.0f;  // none reported, unless the display says otherwise
  if (offscreen) {
    width = target->w;
    height = target->h;
  } else {
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
    // A width of 0 gives the scale 1 instead of a division by zero.
    pixelsPerPointX = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
    pixelsPerPointY = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.get()), &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f) {
      dpi = diagonal;
    }
  }
  // The chosen density beats the display's, and is the only source of one offscreen.
  if (dpiOverride > 0.0f) dpi = dpiOverride;
  Screen::Set(width, height, dpi, safeArea ? safeArea(width, height) : Rect{});
}

bool SdlBackend::Parts::VsyncPaces() const {
  // Vsync can pace alone only if the display is no faster than the target. For a target of 60,
  // displays of 60 and 61 Hz pass, while one of 144 Hz needs sleeping. The 1 leaves room for
  // rounded rates.
  return vsync && refreshRate > 0 && refreshRate <= Application::TargetFrameRate() + 1;
}

void SdlBackend::Parts::WaitForFrameTime() {
  const int framesPerSecond = Application::TargetFrameRate();
  // A target of 0 or less means no waiting here.
  if (framesPerSecond <= 0 || VsyncPaces()) return;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  if (nextFrame > Clock::now()) std::this_thread::sleep_until(nextFrame);
  const Clock::time_point start = Clock::now();
  // Keep to the schedule, so a late frame is made up by the next; after a long stall start afresh
  // rather than rushing through the missed frames.
  nextFrame += period;
  // With a period of 20 ms, a frame 5 ms late is followed by one due 15 ms after it. A frame 100
  // ms late would leave the schedule 80 ms in the past, so the next is due 20 ms from now.
  if (nextFrame < start) nextFrame = start + period;
}

void SdlBackend::Parts::NoteFrameTime(double seconds) {
  if (!VsyncPaces()) return;
  // At 60 Hz the limit is about 8.3 ms. One frame at or above it restarts the count, so only an
  // unbroken run switches vsync off.
  if (seconds >= 0.5 / refreshRate) {
    shortFrames = 0;
  } else if (++shortFrames >= ShortFramesBeforeSleeping) {
    vsync = false;
    // The schedule stood still while vsync did the pacing, so it restarts from now.
    nextFrame = Clock::now();
    Log::Info("[SDL] vsync does not hold the frame rate here; pacing frames by sleeping");
  }
}

Vector2 SdlBackend::Parts::MousePoint(int x, int y) const {
  // SDL counts y down from the top, the game up from the bottom: at a height of 720 and scale 1, y
  // 100 becomes 620.
  return {static_cast<float>(x) * pixelsPerPointX, static_cast<float>(height) - static_cast<float>(y) * pixelsPerPointY};
}

Vector2 SdlBackend::Parts::FingerPoint(float x, float y) const {
  // Touches come as fractions of the window: y 0.25 at a height of 720 becomes 540.
  return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

int SdlBackend::Parts::AcquireFinger(SDL_TouchID touch, SDL_FingerID id) {
  // A finger already down keeps its id instead of being entered twice.
  if (const int known = FindFinger(touch, id)) return known;
  // The lowest free id from 1, as phones number their touches.
  int pointer = 1;
  while (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.Pointer == pointer; })) ++pointer;
  fingers.push_back({touch, id, pointer});
  return pointer;
}

int SdlBackend::Parts::FindFinger(SDL_TouchID touch, SDL_FingerID id) const {
  for (const Finger& f : fingers) {
    if (f.Touch == touch && f.Id == id) return f.Pointer;
  }
  return 0;
}

void SdlBackend::Parts::ReleaseFinger(SDL_TouchID touch, SDL_FingerID id) {
  std::erase_if(fingers, [&](const Finger& f) { return f.Touch == touch && f.Id == id; });
}

void SdlBackend::Parts::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_KEYUP:
      HandleKeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      Input::TypeText(event.text.text);
      break;
    // SDL also reports every touch as a mouse; those copies are left out, the fingers count.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseHeld = true;
      mousePosition = MousePoint(event.button.x, event.button.y);
      Input::PointerDown(0, mousePosition);
      break;
    case SDL_MOUSEMOTION:
      // Movement without the button held is not reported.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld) break;
      mousePosition = MousePoint(event.motion.x, event.motion.y);
      Input::PointerMove(0, mousePosition);
      break;
    case SDL_MOUSEBUTTONUP:
      // Skips a release whose press was not reported, or which `ReleaseHeldInput` has already made
      // up.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld) break;
      mouseHeld = false;
      mousePosition = MousePoint(event.button.x, event.button.y);
      Input::PointerUp(0, mousePosition);
      break;
    case SDL_FINGERDOWN:
      Input::PointerDown(AcquireFinger(event.tfinger.touchId, event.tfinger.fingerId), FingerPoint(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // An unknown finger yields 0 and is ignored.
      if (const int pointer = FindFinger(event.tfinger.touchId, event.tfinger.fingerId)) {
        Input::PointerMove(pointer, FingerPoint(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      if (const int pointer = FindFinger(event.tfinger.touchId, event.tfinger.fingerId)) {
        Input::PointerUp(pointer, FingerPoint(event.tfinger.x, event.tfinger.y));
        // After the lookup and the report, since this frees the id for the next finger.
        ReleaseFinger(event.tfinger.touchId, event.tfinger.fingerId);
      }
      break;
    default:
      gamepads.Handle(event);
      break;
  }
}

void SdlBackend::Parts::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Comes first, so that pointer events later in the queue are converted with the new size.
      UpdateScreen();
      NoteWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_MOVED:
      NoteWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      ReleaseHeldInput();
      WindowState::SetMinimised(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      WindowState::SetMinimised(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      WindowState::SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Buttons and keys may come up outside the window, where their release is never reported.
      ReleaseHeldInput();
      WindowState::SetFocused(false);
      break;
    default:
      break;
  }
}

void SdlBackend::Parts::ReleaseHeldInput() {
  if (mouseHeld) {
    // Cleared so that the real release, should it still arrive, is not reported a second time.
    mouseHeld = false;
    Input::PointerUp(0, mousePosition);
  }
  Input::ReleaseAllKeys();
}

void SdlBackend::Parts::HandleKeyUp(const SDL_KeyboardEvent& key) {
  if (const std::optional<KeyCode> game = GameKey(key.keysym)) Input::SetKeyHeld(*game, false);
}

void SdlBackend::Parts::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  // Comes before the game's keys, so Alt+Enter does not also press Enter. Ignoring repeats makes a
  // held key switch once.
  if (!key.repeat && (sym == SDLK_F11 || (IsEnter(sym) && (key.keysym.mod & KMOD_ALT) != 0))) {
    ToggleFullscreen();
    return;
  }
  // Keeps the held state; Enter is also reported as a press further down.
  if (const std::optional<KeyCode> game = GameKey(key.keysym); game && !key.repeat) Input::SetKeyHeld(*game, true);
  if (sym == SDLK_BACKSPACE) {
    // Held down, it keeps deleting.
    Input::PressKey(Key::Backspace);
    return;
  }
  // Past this point a held key counts once.
  if (key.repeat) return;
  if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
    Input::PressBack();
  } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
    Input::PressKey(Key::Enter);
  } else if (sym == SDLK_v && (key.keysym.mod & KMOD_CTRL) != 0 && Input::TextInputWanted()) {
    // SDL hands out a copy of the clipboard (an empty one when it cannot read it).
    if (char* clipboard = SDL_GetClipboardText()) {
      // An empty clipboard is not pasted, but its copy must still be freed.
      if (clipboard[0] != '\0') Input::Paste(clipboard);
      SDL_free(clipboard);
    }
  }
}

void SdlBackend::Parts::FollowTextInputWanted() {
  const bool wanted = Input::TextInputWanted();
  // SDL is called only on a change, although this runs every frame.
  if (wanted == textInputOn) return;
  textInputOn = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
  auto parts = std::make_unique<Parts>(options.Offscreen || DummyVideoDriver());
  // On failure `parts` goes out of scope and closes whatever had been opened.
  if (!parts->Open(options)) return nullptr;
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(parts)));
}

SdlBackend::SdlBackend(std::unique_ptr<Parts> p) : parts(std::move(p)) {}

SdlBackend::~SdlBackend() {
  // Saves the last normal placement, even when closing in full screen. Offscreen the flag stays
  // false, so nothing is written.
  if (parts->rememberPlacement && parts->windowed) Sdl::WindowMemory::Save(*parts->windowed);
}

double SdlBackend::BeginFrame() {
  // Shown here rather than in `Present`, which leaves the picture readable until the next frame
  // begins.
  if (parts->framePending) {
    SDL_RenderPresent(parts->renderer.get());
    parts->framePending = false;
  }
  parts->FollowTextInputWanted();
  if (parts->offscreen) {
    // Offscreen frames (screenshots, tests) advance by exactly one frame of the target rate and do
    // not wait, so a seeded run renders the same pictures every time.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) parts->Handle(event);
    const int rate = Application::TargetFrameRate();
    // A target of 30 gives 1/30 of a second; with no positive target it is 1/60.
    return 1.0 / (rate > 0 ? rate : 60);
  }
  // Waits before polling, so the frame works with the newest input.
  parts->WaitForFrameTime();
  // Passing null leaves the event in the queue for the loop below.
  if (WindowState::IsMinimised()) SDL_WaitEventTimeout(nullptr, MinimisedWaitMilliseconds);
  const Clock::time_point now = Clock::now();
  // From one frame's start to the next, so showing the picture and waiting are both included.
  const double seconds = std::chrono::duration<double>(now - parts->lastFrame).count();
  parts->lastFrame = now;
  parts->NoteFrameTime(seconds);

  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) parts->Handle(event);
  return seconds;
}

void SdlBackend::Present(const Scene& scene) {
  parts->drawer->Draw(scene, parts->width, parts->height);
  parts->framePending = true;
}

bool SdlBackend::QuitRequested() const { return parts->quit; }

void SdlBackend::ResizeWindow(int width, int height) {
  // Offscreen and for sizes that are not positive, nothing happens.
  if (parts->offscreen || !parts->window || width <= 0 || height <= 0) return;
  parts->Resize(width, height);
}

void SdlBackend::ToggleFullscreen() { parts->ToggleFullscreen(); }

std::unique_ptr<Texture> SdlBackend::ReadFrame() const {
  // A window's back buffer is undefined once presented; an offscreen image keeps its pixels.
  if (!parts->offscreen && !parts->framePending) {
    Log::Warning("[SDL] no frame to read: read it between Present and the next BeginFrame");
    return nullptr;
  }
  auto image = std::make_unique<Texture>("Frame", parts->width, parts->height);
  // Rows of 4 bytes a pixel in R, G, B, A order, the same layout `SavePng` reads.
  if (SDL_RenderReadPixels(parts->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, image->Pixels(), image->Width() * 4) != 0) {
    Log::Warning(std::string("[SDL] cannot read the frame: ") + SDL_GetError());
    return nullptr;
  }
  image->MarkChanged();
  return image;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& path) const {
  const std::unique_ptr<Texture> frame = ReadFrame();
  // `ReadFrame` and `SavePng` log their own warnings, so a failure needs none here.
  return frame && SavePng(*frame, path);
}

const SdlFrameStats& SdlBackend::LastFrameStats() const { return parts->drawer->Stats(); }

std::string SdlBackend::RendererName() const { return parts->rendererName; }

bool SdlBackend::IsOffscreen() const { return parts->offscreen; }

}  // namespace Engine
