/*
 * Fits a popup's card by scaling and moving the popup's root. Enabling, a layout change or a new
 * signature leads to Fit, which measures the card, works out the free area from the safe area and
 * the adverts, and poses the root. LateUpdate first settles the square-banner request, because
 * both the signature and the free area depend on it. The request is held per component and given
 * back once the popup closes or goes away.
 */
#include "UI/PopupFit.h"

#include <algorithm>
#include <vector>

#include "Ads/AdsManager.h"
#include "UI/LayoutHash.h"
#include "UI/OrientationController.h"
#include "UI/PopupState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::RectTransform;
using Engine::Vector2;

// Gap between the card and the square banner, in canvas units.
constexpr float SquareBannerGap = 16.0f;

void CollectPopups(Engine::GameObject& object, std::vector<Engine::GameObject*>& found) {
  // A popup that already has a fit is passed over, so calling AddToPopups again adds no second
  // one.
  if (object.GetComponent<PopupState>() && object.FindChild("Card") && !object.GetComponent<PopupFit>()) found.push_back(&object);
  for (Engine::GameObject* child : object.Children()) CollectPopups(*child, found);
}

// The free part of the screen, in canvas units with the origin at the canvas centre.
struct FreeArea {
  float Left, Right, Bottom, Top;
};

}  // namespace

void PopupFit::AddToPopups(Engine::Scene& scene) {
  std::vector<Engine::GameObject*> popups;
  for (Engine::Canvas* canvas : Engine::Canvas::All()) {
    // The walk starts at root canvases only. Nested canvases are reached through their parents,
    // and starting from them too would list a popup twice and give it two fits.
    if (&canvas->GetScene() == &scene && canvas->IsRootCanvas()) CollectPopups(canvas->GetGameObject(), popups);
  }
  for (Engine::GameObject* popup : popups) popup->AddComponent<PopupFit>();
}

void PopupFit::OnEnable() {
  // Token 0 means not subscribed, so enabling twice leaves one listener.
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { Fit(); });
  Fit();
}

void PopupFit::OnDisable() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
  UpdateSquareRequest();
}

// A scene torn down as a whole destroys its objects without disabling them first.
void PopupFit::OnDestroy() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
  if (squareRequested && Ads::AdsManager::Instance) Ads::AdsManager::Instance->CloseSquareBanner(this);
  squareRequested = false;
}

void PopupFit::LateUpdate() {
  UpdateSquareRequest();
  // Compared after the request is updated, so a square banner that starts or stops showing leads
  // to a new fit even when the screen stays the same.
  if (Signature() != signature) Fit();
}

bool PopupFit::PopupOpen() const {
  const PopupState* popup = GetGameObject().GetComponent<PopupState>();
  return popup && popup->IsOpen();
}

bool PopupFit::UsesSquareBanner() const {
  const PopupState* popup = GetGameObject().GetComponent<PopupState>();
  return popup && !popup->Placement().empty() && Ads::AdsManager::SquareBannerOn(popup->Placement());
}

bool PopupFit::SquareBannerBeside() const {
  return squareRequested && Ads::AdsManager::Instance && Ads::AdsManager::Instance->SquareBannerShowing();
}

int PopupFit::Signature() const {
  LayoutHash hash;
  hash.AddScreenLayout();
  hash.Add(UsesSquareBanner());
  hash.Add(SquareBannerBeside());
  return hash.Signature();
}

void PopupFit::UpdateSquareRequest() {
  const bool wanted = IsActiveAndEnabled() && PopupOpen() && UsesSquareBanner();
  Ads::AdsManager* ads = Ads::AdsManager::Instance;
  // Without an ads manager the flag stays as it was, so the request is tried again next frame.
  // Otherwise each change of `wanted` makes exactly one open or close call.
  if (!ads || wanted == squareRequested) return;
  squareRequested = wanted;
  if (wanted) {
    ads->OpenSquareBanner(this, GetGameObject().GetComponent<PopupState>()->Placement());
  } else {
    ads->CloseSquareBanner(this);
  }
}

void PopupFit::Fit() {
  // Stored before the early returns, so a popup that cannot be fitted yet is not tried again every
  // frame, only on the next change or event.
  signature = Signature();
  auto* root = GetGameObject().GetComponent<RectTransform>();
  if (!root) return;
  if (!captured) {
    baseDepth = GetTransform().LocalPosition().z;
    captured = true;
  }
  if (!card) {
    Engine::GameObject* child = GetGameObject().FindChild("Card");
    card = child ? child->GetComponent<RectTransform>() : nullptr;
  }
  const Vector2 half = OrientationController::CanvasHalfSize();
  const OrientationController::ScreenPixels screen = OrientationController::ScreenSize();
  if (!card || half.y <= 0.0f || screen.Height < 1) return;

  const float k = OrientationController::PixelScale();
  // The card's bounds in the root's own units, whatever scale the root has now.
  Vector2 low{1e30f, 1e30f};
  Vector2 high{-1e30f, -1e30f};
  for (const Vector2 corner : card->WorldCorners()) {
    const Vector2 p = root->InverseTransformPoint(corner);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // The card need not be centred on the root; this is its offset in unscaled root units.
  const Vector2 centre = (low + high) * 0.5f;
  const Vector2 extents = (high - low) * 0.5f;

  const Engine::Rect safe = OrientationController::SafeArea();
  // Pixels count from the bottom left, canvas units from the centre. On a 2400 x 1200 screen with
  // no insets k is 0.5 and half is (600, 300), so with a margin of 14 the area runs from -586 to
  // 586 across and from -286 to 286 up.
  FreeArea free{k * safe.x - half.x + margin, k * (safe.x + safe.width) - half.x - margin, k * safe.y - half.y + margin,
                k * (safe.y + safe.height) - half.y - margin};
  // A popup that carries the square banner leaves no room for the bottom one, even while its
  // square is not showing yet.
  if (UsesSquareBanner()) {
    if (SquareBannerBeside()) {
      const Engine::Rect banner = Ads::AdsManager::SquareRectPixels();
      if (screen.Height > screen.Width) {
        free.Bottom = std::max(free.Bottom, k * (banner.y + banner.height) - half.y + SquareBannerGap);
      } else {
        free.Left = std::max(free.Left, k * (banner.x + banner.width) - half.x + SquareBannerGap);
      }
    }
  } else if (OrientationController::BannerSpaceNeeded()) {
    free.Bottom += OrientationController::BannerSizeUnits().y;
  }

  // The tighter direction decides, and the floor of 1 unit keeps an empty card from dividing by
  // zero. A 500 x 400 card in a 1172 x 572 area gives min(2.34, 1.43) = 1.43.
  const float fitted = std::min((free.Right - free.Left) / std::max(2.0f * extents.x, 1.0f),
                                (free.Top - free.Bottom) / std::max(2.0f * extents.y, 1.0f));
  // The limits apply before `sizeFactor`: 1.43 is cut to 1.3 and becomes 1.17. With the default
  // values the scale stays between 0.72 and 1.17.
  const float scale = sizeFactor * std::max(minScale, std::min(maxScale, fitted));
  const Vector2 position{(free.Left + free.Right) / 2.0f - centre.x * scale, (free.Bottom + free.Top) / 2.0f - centre.y * scale};
  GetTransform().SetLocalScale({scale, scale, 1.0f});
  root->SetLocalPosition(position);
  const Engine::Vector3 local = GetTransform().LocalPosition();
  // Fitting is two-dimensional; the depth captured at the first fit is put back.
  GetTransform().SetLocalPosition({local.x, local.y, baseDepth});
  KeepDimOverScreen(scale, position);
}

// The dim behind the card covers the whole screen however the root was scaled and moved.
void PopupFit::KeepDimOverScreen(float scale, Vector2 position) const {
  Engine::GameObject* dim = GetGameObject().FindChild("Dim");
  auto* rect = dim ? dim->GetComponent<RectTransform>() : nullptr;
  if (!rect || scale <= 0.0f) return;
  // Undoes the root's pose. With scale 0.8 and position (0, 40) the dim sits at (0, -50), which
  // the root scales to -40 and moves back to 0.
  rect->GetTransform().SetLocalScale({1.0f / scale, 1.0f / scale, 1.0f});
  rect->SetLocalPosition(position * (-1.0f / scale));
}

}  // namespace UI
