/*
 * Lets a test build a small scene, draw it without a window and look at single pixels.
 * OffscreenScene joins a backend, a scene and a camera: add sprites or text, call Render, then
 * read the returned frame through At with world coordinates. The texture helpers make flat
 * patterns whose colours are easy to predict, and NearColor compares them with a little slack for
 * rounding.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace Engine::SdlTest {

// Channels are ints rather than bytes so that they print as numbers, where a stream would show a
// std::uint8_t as a character.
struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
  bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Rgba for failures
// to show the channels.
inline void PrintTo(const Rgba& c, std::ostream* out) { *out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

constexpr Rgba Black{0, 0, 0};
constexpr Rgba RedPixel{255, 0, 0};
constexpr Rgba GreenPixel{0, 255, 0};
constexpr Rgba BluePixel{0, 0, 255};
constexpr Rgba WhitePixel{255, 255, 255};

// Allows three levels a channel: a red of 252 matches 255, 251 does not. Alpha is not compared.
MATCHER_P(NearColor, expected, "") {
  const Rgba& c = arg;
  const int tolerance = 3;
  return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
         std::abs(c.b - expected.b) <= tolerance;
}

// Four bytes a pixel, rows without padding: in a frame 160 wide, (80, 60) starts at byte (60 * 160
// + 80) * 4 = 38720. Nothing is checked, so the point must lie inside the frame.
inline Rgba PixelAt(const Texture& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width()) + static_cast<std::size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A texture filled with one colour.
inline std::shared_ptr<Texture> SolidTexture(int width, int height, Rgba colour) {
  auto texture = std::make_shared<Texture>("Solid", width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture->SetPixel(x, y, static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                        static_cast<std::uint8_t>(colour.b), static_cast<std::uint8_t>(colour.a));
    }
  }
  texture->MarkChanged();
  // Nearest-texel sampling keeps colours unmixed when the texture is stretched, which also leaves
  // the edge in SplitTexture sharp.
  texture->Filter = FilterMode::Point;
  return texture;
}

// A texture whose left half is `left` and right half `right`.
inline std::shared_ptr<Texture> SplitTexture(int width, int height, Rgba left, Rgba right) {
  auto texture = SolidTexture(width, height, left);
  for (int y = 0; y < height; ++y) {
    // With an odd width the middle column goes to the right side: 5 columns split into 2 and 3.
    for (int x = width / 2; x < width; ++x) {
      texture->SetPixel(x, y, static_cast<std::uint8_t>(right.r), static_cast<std::uint8_t>(right.g),
                        static_cast<std::uint8_t>(right.b), 255);
    }
  }
  texture->MarkChanged();
  return texture;
}

// An offscreen backend of 160 x 120 pixels and a scene whose camera shows 12 world units of height
// around the origin: 10 pixels per unit, world (0, 0) at pixel (80, 60).
class OffscreenScene {
 public:
  static constexpr int Width = 160;
  static constexpr int Height = 120;
  static constexpr float PixelsPerUnit = 10.0f;

  explicit OffscreenScene(SdlSpritePath path = SdlSpritePath::Auto) {
    SdlBackend::Options options;
    options.Width = Width;
    options.Height = Height;
    options.Offscreen = true;
    options.SpritePath = path;
    backend = SdlBackend::Create(options);
    CameraComponent = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    // This is half the visible height: 120 / 10 / 2 = 6 units above and below the centre.
    CameraComponent->OrthographicSize = Height / PixelsPerUnit / 2.0f;
    CameraComponent->Background = Color::Black();
  }

  // A sprite of `texture`, 8 texels a world unit.
  const Sprite* MakeSprite(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {}) {
    // Measured first, because the next statement moves the texture pointer away. At 8 texels a
    // unit, a texture 16 wide covers 2 units, or 20 pixels of the frame.
    const Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprites.push_back(std::make_shared<Sprite>("Test", std::move(texture), rect, pivot, 8.0f, border));
    return sprites.back().get();
  }

  SpriteRenderer* AddSprite(const Sprite* sprite, Vector3 position, Color tint = Color::White(), int order = 0) {
    GameObject* object = scene.CreateObject("Sprite");
    object->GetTransform().SetPosition(position);
    return object->AddComponent<SpriteRenderer>(sprite, tint, order);
  }

  TextMesh* AddText(std::string text, Vector3 position, float characterSize, int fontSize = 32) {
    GameObject* object = scene.CreateObject("Text");
    object->GetTransform().SetPosition(position);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->SetText(std::move(text));
    mesh->CharacterSize = characterSize;
    mesh->FontSize = fontSize;
    return mesh;
  }

  std::unique_ptr<Texture> Render() {
    backend->Present(scene);
    return backend->ReadFrame();
  }

  // The frame pixel under a world point, through the camera's own mapping.
  static Rgba At(const Texture& frame, const Camera& camera, Vector2 world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // Screen y counts upwards and frame rows count downwards, so screen y 0 is row 119 and 119 is
    // row 0. A screen y of 120 would give row -1, so the point has to be inside the view.
    return PixelAt(frame, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
  }
  Rgba At(const Texture& frame, Vector2 world) const { return At(frame, *CameraComponent, world); }

  std::unique_ptr<SdlBackend> backend;
  Scene scene;
  Camera* CameraComponent = nullptr;

 private:
  // Owns what MakeSprite returns as plain pointers, which stay valid for the life of this object;
  // growth of the vector moves the shared pointers, not the sprites.
  std::vector<std::shared_ptr<Sprite>> sprites;
};

}  // namespace Engine::SdlTest
