#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Camera;
class CanvasScaler;
}  // namespace Engine

namespace UI {

// The one screen geometry every page and widget lays itself out by. The canvas's short side is
// always 600 units and its origin is the centre; the game camera keeps the same stretch of arena
// across the short side in both orientations. The player's orientation choice is persisted here
// and applied to the device (on the desktop: the window's shape). One controller sits in the main
// scene; it refreshes whenever the screen size changes and then raises `LayoutChanged`, which the
// layout components below and the pages listen to.
class OrientationController : public Engine::Component {
 public:
  // A subscriber list without arguments. Listeners may leave (or join) while it is being raised;
  // a listener that left is not called again, one that joined waits for the next raise.
  class Event {
   public:
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int token);
    void Raise();
    std::size_t ListenerCount() const;

   private:
    struct Listener {
      int Token = 0;
      std::function<void()> Call;
    };
    std::vector<Listener> listeners;
    int nextToken = 1;
    int raising = 0;
  };

  // Screen insets of an emulated phone, in pixels from each edge.
  struct Insets {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
  };

  struct ScreenPixels {
    int Width = 1;
    int Height = 1;
    bool operator==(const ScreenPixels&) const = default;
  };

  static constexpr float ShortHalf = 300.0f;
  static constexpr float DefaultOrthoSize = 4.8f;
  static constexpr float BannerWidthDp = 320.0f;
  static constexpr float BannerHeightDp = 50.0f;
  static constexpr float BaselineDpi = 160.0f;
  static constexpr const char* KeyScreenMode = "screen_mode";

  void Start() override;
  void Update() override;
  void Refresh();

  // Orientation choice.
  static bool PortraitChosen();
  static void SetPortraitChosen(bool portrait);
  static void SetPortrait(bool portrait);
  static void ToggleMode();
  static void SaveStartingModeForNewPlayer();
  static void ApplyDeviceOrientation();

  // Screen facts and the canvas geometry derived from them.
  static ScreenPixels ScreenSize();
  static Engine::Rect SafeArea();
  static float Dpi();
  static bool IsPortraitLayout();
  static Engine::Vector2 CanvasHalfSize();
  // Canvas units per screen pixel.
  static float PixelScale();
  // A screen pixel position in canvas units (origin at the canvas centre).
  static Engine::Vector2 PixelToCanvas(Engine::Vector2 pixels);
  static float SafeTopInset();
  static Engine::Vector2 BannerSizeUnits();
  // Whether a banner takes the bottom of the screen now; false until the app installs a source.
  static bool BannerSpaceNeeded();

  // "--safe-area L,T,R,B": four non-negative whole pixel insets; none for anything else.
  static std::optional<Insets> ParseSafeArea(std::string_view text);
  // The safe rectangle (origin bottom left) an inset phone screen of `width` x `height` leaves;
  // insets that would swallow the screen leave the whole screen.
  static Engine::Rect SafeAreaFor(const Insets& insets, int width, int height);

  static Event LayoutChanged;
  // Set by the app: asks the platform for a window of this size (the desktop's way of rotating).
  static inline std::function<void(int width, int height)> RequestWindowSize;
  // Set by the app once the ads manager exists.
  static inline std::function<bool()> BannerSpaceSource;
  // Set by the app to the analytics "settings_change" event (setting, value).
  static inline std::function<void(std::string_view setting, std::string_view value)> LogSettingChange;

  Engine::CanvasScaler* scaler = nullptr;
  Engine::Camera* gameCamera = nullptr;
  // Called after the camera changed its size, before `LayoutChanged` is raised.
  std::function<void()> CameraResized;
  float landscapeOrthoSize = 0.0f;

 private:
  int lastWidth = -1;
  int lastHeight = -1;
};

}  // namespace UI
