#include <algorithm>
#include <string>

#include "UI/ThemeSelectionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureSampling.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The theme page's background picture: painted on the mask pieces around the window, as if it
// were stretched over the whole screen, and the colours the rounded corners take from it.
namespace UI {
namespace {

using Engine::Vector2;

Vector2 CentreOf(const Engine::RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

// Each piece shows the part of the picture under its on-screen part; what lies off screen is not
// drawn. The pieces' own colour is cleared, and the corners take the picture's colours after the
// frame's updates.
void ThemeSelectionScreen::PaintBackground(Vector2 half) {
  if (!pageBackground || maskPieces.size() < 4) return;
  pageBackground->Wrap = Engine::WrapMode::Clamp;
  const float textureWidth = static_cast<float>(pageBackground->Width());
  const float textureHeight = static_cast<float>(pageBackground->Height());
  backgroundSprites.resize(maskPieces.size());
  for (std::size_t i = 0; i < maskPieces.size(); ++i) {
    Engine::Image* piece = maskPieces[i];
    if (!piece) continue;
    if (backgroundPieces.size() <= i) backgroundPieces.resize(i + 1, nullptr);
    if (!backgroundPieces[i]) {
      Engine::GameObject* object = GetScene().CreateObject("Background", &piece->GetGameObject());
      auto* rect = object->AddComponent<Engine::RectTransform>();
      rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      backgroundPieces[i] = object->AddComponent<Engine::Image>();
      backgroundPieces[i]->RaycastTarget = false;
    }
    piece->Tint.a = 0.0f;
    const Engine::RectTransform& pieceRect = piece->GetRectTransform();
    const Vector2 centre = pieceRect.AnchoredPosition;
    const Vector2 size = pieceRect.SizeDelta;
    const float left = std::max(centre.x - size.x / 2.0f, -half.x);
    const float right = std::min(centre.x + size.x / 2.0f, half.x);
    const float bottom = std::max(centre.y - size.y / 2.0f, -half.y);
    const float top = std::min(centre.y + size.y / 2.0f, half.y);
    Engine::Image* picture = backgroundPieces[i];
    const bool onScreen = right > left && top > bottom;
    picture->GetGameObject().SetActive(onScreen);
    if (!onScreen) continue;
    Engine::RectTransform& rect = picture->GetRectTransform();
    rect.AnchoredPosition = Vector2{(left + right) / 2.0f, (bottom + top) / 2.0f} - centre;
    rect.SizeDelta = {right - left, top - bottom};
    // Texture rows run from the top of the screen.
    const Engine::Rect texels{(left + half.x) / (2.0f * half.x) * textureWidth, (half.y - top) / (2.0f * half.y) * textureHeight,
                              (right - left) / (2.0f * half.x) * textureWidth, (top - bottom) / (2.0f * half.y) * textureHeight};
    backgroundSprites[i] = std::make_shared<Engine::Sprite>("ThemePageBackground" + std::to_string(i), pageBackground, texels,
                                                            Vector2{0.5f, 0.5f}, 100.0f);
    picture->SpriteSource = backgroundSprites[i].get();
  }
  tintPending = true;
}

// The window's frame and every theme button's corners take the picture's colour at their centre,
// so that the rounded corners melt into the picture behind them.
void ThemeSelectionScreen::TintCorners() {
  tintPending = false;
  if (!pageBackground || fittedCanvas.x <= 0.0f || fittedCanvas.y <= 0.0f) return;
  const Vector2 half = fittedCanvas;
  const auto colourAt = [&](Vector2 p) {
    Engine::Color c = Engine::SampleBilinear(*pageBackground, {(p.x + half.x) / (2.0f * half.x), (half.y - p.y) / (2.0f * half.y)});
    c.a = 1.0f;
    return c;
  };
  if (previewFrame) previewFrame->Tint = colourAt(CentreOf(previewFrame->GetRectTransform()));
  for (Engine::Image* rounded : corners) rounded->Tint = colourAt(CentreOf(rounded->GetRectTransform()));
}

}  // namespace UI
