/*
 * Works out whether the screen is portrait or landscape and fits the canvas scaler and the camera
 * to it. The saved choice and the real shape are separate: a new choice writes the preference and
 * may request a window with swapped sides, and `Update` calls `Refresh` once the screen's size has
 * changed. `Refresh` sets scaler and camera before it raises `LayoutChanged`, so listeners find
 * both up to date. The remaining functions convert pixels, dp and insets, with the canvas origin
 * at the screen's centre.
 */
#include "UI/OrientationController.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "Settings/StoredSettings.h"
#include "Services/FirebaseService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace UI {
namespace {

using Engine::PlayerPrefs;
using Engine::Vector2;

void LogChoice(bool portrait) {
  if (OrientationController::LogSettingChange)
    OrientationController::LogSettingChange("orientation", portrait ? "portrait" : "landscape");
}

// One whole number at the front of `text`, consuming it and the comma after it.
std::optional<int> TakeInset(std::string_view& text, bool last) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || value < 0) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  // The last number must use up the text, so a trailing space or a fifth number fails the parse.
  if (last) return text.empty() ? std::optional<int>(value) : std::nullopt;
  if (text.empty() || text.front() != ',') return std::nullopt;
  text.remove_prefix(1);
  return value;
}

}  // namespace

OrientationController::Event OrientationController::LayoutChanged;

int OrientationController::Event::Subscribe(std::function<void()> listener) {
  const int token = nextToken++;
  listeners.push_back({token, std::move(listener)});
  return token;
}

void OrientationController::Event::Unsubscribe(int token) {
  for (Listener& l : listeners) {
    if (l.Token == token) l.Call = nullptr;
  }
  // During a raise the entry is only emptied, as erasing it would shift the list under the loop's
  // index; the outermost `Raise` removes it.
  if (raising == 0) std::erase_if(listeners, [](const Listener& l) { return !l.Call; });
}

void OrientationController::Event::Raise() {
  ++raising;
  // The count is fixed first, so a listener added during this raise is not called by it. `raising`
  // is a depth: a nested raise leaves the clean-up to the outer one.
  const std::size_t count = listeners.size();
  for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
    // Copied out: the call may subscribe and so move the list.
    if (listeners[i].Call) {
      auto call = listeners[i].Call;
      call();
    }
  }
  if (--raising == 0) std::erase_if(listeners, [](const Listener& l) { return !l.Call; });
}

std::size_t OrientationController::Event::ListenerCount() const {
  return static_cast<std::size_t>(std::count_if(listeners.begin(), listeners.end(), [](const Listener& l) { return bool(l.Call); }));
}

void OrientationController::Start() {
  if (!gameCamera) gameCamera = GetScene().MainCamera();
  // The base that `Refresh` scales from. Taking the camera's current size each time would compound
  // the portrait stretch.
  landscapeOrthoSize = gameCamera && gameCamera->OrthographicSize > 0 ? gameCamera->OrthographicSize : DefaultOrthoSize;
  ApplyDeviceOrientation();
  Refresh();
}

void OrientationController::Update() {
  if (Engine::Screen::Width() != lastWidth || Engine::Screen::Height() != lastHeight) Refresh();
}

void OrientationController::Refresh() {
  lastWidth = Engine::Screen::Width();
  lastHeight = Engine::Screen::Height();
  const ScreenPixels size = ScreenSize();
  const bool portrait = size.Width < size.Height;
  if (scaler) {
    scaler->ReferenceResolution = portrait ? Vector2{600.0f, 800.0f} : Vector2{800.0f, 600.0f};
    scaler->MatchWidthOrHeight = portrait ? 0.0f : 1.0f;
  }
  if (gameCamera) {
    if (landscapeOrthoSize <= 0) landscapeOrthoSize = gameCamera->OrthographicSize > 0 ? gameCamera->OrthographicSize : DefaultOrthoSize;
    // On a 600 x 800 screen a base of 5 becomes 5 * 800 / 600 = 6.67; times the aspect of 600 /
    // 800 that is 5 again, so the narrow side keeps the base size.
    const float stretch = portrait ? static_cast<float>(size.Height) / static_cast<float>(size.Width) : 1.0f;
    gameCamera->OrthographicSize = landscapeOrthoSize * stretch;
  }
  if (CameraResized) CameraResized();
  LayoutChanged.Raise();
}

bool OrientationController::PortraitChosen() { return Settings::Read(Settings::PlayerPrefsKeys::PortraitMode) == 1; }

void OrientationController::SetPortraitChosen(bool portrait) {
  PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::PortraitMode.Name, portrait ? 1 : 0);
  PlayerPrefs::Save();
}

void OrientationController::SetPortrait(bool portrait) {
  // Both flags have to be read before the write, which would make them false. The first choice is
  // logged even if it equals the value read by default.
  const bool changed = portrait != PortraitChosen();
  const bool firstChoice = !PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::PortraitMode.Name);
  SetPortraitChosen(portrait);
  if (changed || firstChoice) LogChoice(portrait);
  ApplyDeviceOrientation();
}

void OrientationController::ToggleMode() {
  const bool portrait = !PortraitChosen();
  SetPortraitChosen(portrait);
  LogChoice(portrait);
  ApplyDeviceOrientation();
}

// A stored choice wins, and a player with games behind them gets landscape. For a new player the
// remote value 1 stores portrait and 2 landscape; any other value stores nothing, so a later call
// looks again.
void OrientationController::SaveStartingModeForNewPlayer() {
  if (PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::PortraitMode.Name)) return;
  if (Settings::Read(Settings::PlayerPrefsKeys::GamesPlayed) > 0) {
    SetPortraitChosen(false);
    return;
  }
  const int remote = Services::FirebaseService::GetInt(KeyScreenMode, 0);
  if (remote == 1) SetPortraitChosen(true);
  if (remote == 2) SetPortraitChosen(false);
}

void OrientationController::ApplyDeviceOrientation() {
  // The desktop has no rotation: the window takes the chosen shape instead.
  if (!RequestWindowSize) return;
  const int w = Engine::Screen::Width();
  const int h = Engine::Screen::Height();
  const bool portraitNow = w < h;
  // Swaps the sides, so 1280 x 720 becomes 720 x 1280. A square window is skipped because a swap
  // would change nothing.
  if (PortraitChosen() != portraitNow && w != h) RequestWindowSize(h, w);
}

OrientationController::ScreenPixels OrientationController::ScreenSize() {
  return {std::max(Engine::Screen::Width(), 1), std::max(Engine::Screen::Height(), 1)};
}

Engine::Rect OrientationController::SafeArea() { return Engine::Screen::SafeArea(); }

float OrientationController::Dpi() {
  const float dpi = Engine::Screen::Dpi();
  return dpi > 0 ? dpi : BaselineDpi;
}

bool OrientationController::IsPortraitLayout() {
  const ScreenPixels size = ScreenSize();
  return size.Width < size.Height;
}

Vector2 OrientationController::CanvasHalfSize() {
  const ScreenPixels size = ScreenSize();
  const float w = static_cast<float>(size.Width);
  const float h = static_cast<float>(size.Height);
  // The short side spans `ShortHalf` each way and the long side follows the aspect: at 1600 x 800
  // the half width is twice `ShortHalf`.
  return size.Width < size.Height ? Vector2{ShortHalf, ShortHalf * h / w} : Vector2{ShortHalf * w / h, ShortHalf};
}

float OrientationController::PixelScale() {
  // Canvas units per pixel. The canvas has the screen's aspect, so this one factor serves both x
  // and y.
  return 2.0f * CanvasHalfSize().y / static_cast<float>(std::max(Engine::Screen::Height(), 1));
}

Vector2 OrientationController::PixelToCanvas(Vector2 pixels) {
  const Vector2 half = CanvasHalfSize();
  const float k = PixelScale();
  return {k * pixels.x - half.x, k * pixels.y - half.y};
}

float OrientationController::SafeTopInset() {
  const int h = Engine::Screen::Height();
  if (h < 1) return 0.0f;
  const Engine::Rect safe = SafeArea();
  // The safe area's y counts from the bottom: on a height of 1000, y 0 with a safe height of 950
  // leaves 50 pixels at the top.
  return std::max(0.0f, PixelScale() * (static_cast<float>(h) - (safe.y + safe.height)));
}

Vector2 OrientationController::BannerSizeUnits() {
  // Dp become pixels by `Dpi() / BaselineDpi`, then canvas units: at twice the baseline density a
  // banner covers twice the pixels.
  const float k = PixelScale() * Dpi() / BaselineDpi;
  return {BannerWidthDp * k, BannerHeightDp * k};
}

bool OrientationController::BannerSpaceNeeded() { return BannerSpaceSource && BannerSpaceSource(); }

std::optional<OrientationController::Insets> OrientationController::ParseSafeArea(std::string_view text) {
  Insets insets;
  int* fields[] = {&insets.Left, &insets.Top, &insets.Right, &insets.Bottom};
  for (int i = 0; i < 4; ++i) {
    const std::optional<int> value = TakeInset(text, i == 3);
    if (!value) return std::nullopt;
    *fields[i] = *value;
  }
  return insets;
}

// Insets of 10, 20, 30 and 40 (left, top, right, bottom) on 1000 x 500 give x 10, y 40, width 960
// and height 440. Insets that leave no width or height give the whole screen instead.
Engine::Rect OrientationController::SafeAreaFor(const Insets& insets, int width, int height) {
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const int safeWidth = w - insets.Left - insets.Right;
  const int safeHeight = h - insets.Top - insets.Bottom;
  if (safeWidth <= 0 || safeHeight <= 0) return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  return {static_cast<float>(insets.Left), static_cast<float>(insets.Bottom), static_cast<float>(safeWidth),
          static_cast<float>(safeHeight)};
}

}  // namespace UI
