/*
 * Measures the shown column items in the menu's own space, works out the free vertical band and
 * moves or scales the whole column into it. Install builds the item lists; afterwards layout
 * events and the per-frame check in LateUpdate both end in Fit. A fit first puts items back to
 * their unfitted poses, then measures, adjusts and records the result. That order matters:
 * measuring an already fitted column would make shifts and scales pile up from one fit to the
 * next.
 */
#include "UI/SafeColumnFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "UI/LayoutHash.h"
#include "UI/OrientationController.h"
#include "UI/OrientationLayout.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::RectTransform;
using Engine::Vector2;

constexpr const char* ColumnNames[] = {"TitleLogo",        "LastScoreLabel",    "BestScoreLabel",
                                       "PlayerNameField",  "PlayOnlineButton",  "PlayOfflineButton"};
constexpr const char* KeepClearNames[] = {"RotateButton", "AchievementsButton", "HighScoresButton", "SettingsButton",
                                          "RateButton",   "SkinsButton",        "ThemesButton"};

// An item's bounds in another rectangle's local space.
struct Extent {
  float Left = 0, Right = 0, Bottom = 0, Top = 0;
};

// Takes the minimum and maximum over the corners, so a scaled or rotated item still yields an
// upright box in the target space.
Extent ExtentIn(const RectTransform& item, const RectTransform& space) {
  Extent e{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::lowest()};
  for (const Vector2 corner : item.WorldCorners()) {
    const Vector2 p = space.InverseTransformPoint(corner);
    e.Left = std::min(e.Left, p.x);
    e.Right = std::max(e.Right, p.x);
    e.Bottom = std::min(e.Bottom, p.y);
    e.Top = std::max(e.Top, p.y);
  }
  return e;
}

// Strict comparisons mean spans that merely touch do not overlap: 0 to 10 and 10 to 20 give false.
bool OverlapsHorizontally(float left, float right, float otherLeft, float otherRight) {
  return left < otherRight && otherLeft < right;
}

// Children of `object`, inactive ones included, that are main menus without a fit yet.
void CollectMenus(Engine::GameObject& object, std::vector<Engine::GameObject*>& found) {
  if (object.Name() == "MainMenu" && object.GetComponent<RectTransform>() && object.FindChild("TitleLogo") &&
      !object.GetComponent<SafeColumnFit>())
    found.push_back(&object);
  for (Engine::GameObject* child : object.Children()) CollectMenus(*child, found);
}

RectTransform* ChildRect(Engine::GameObject& parent, const char* name) {
  Engine::GameObject* child = parent.FindChild(name);
  return child ? child->GetComponent<RectTransform>() : nullptr;
}

// The flow controller places the best-score label itself.
bool SkipsPoseReset(const RectTransform& item) { return item.GetGameObject().Name() == "BestScoreLabel"; }

// Puts an item back where its own layout wants it before the fit moves it.
void ResetPose(RectTransform& item) {
  Engine::GameObject& object = item.GetGameObject();
  if (auto* layout = object.GetComponent<OrientationLayout>()) {
    layout->Apply();
  } else if (auto* anchor = object.GetComponent<ScreenEdgeAnchor>()) {
    anchor->Reapply();
  }
}

// Clears the fitting flag however the fit ends.
struct FittingScope {
  explicit FittingScope(bool& flag) : flag(flag) { flag = true; }
  ~FittingScope() { flag = false; }
  bool& flag;
};

}  // namespace

void SafeColumnFit::Install(Engine::Scene& scene, const std::function<void()>& placeBestScoreLabel) {
  std::vector<Engine::GameObject*> menus;
  for (Engine::Canvas* canvas : Engine::Canvas::All()) {
    // Only root canvases start a walk: a nested canvas is reached through its root, and its menu
    // would otherwise be listed twice, because no fit exists yet while menus are being collected.
    if (&canvas->GetScene() == &scene && canvas->IsRootCanvas()) CollectMenus(canvas->GetGameObject(), menus);
  }
  for (Engine::GameObject* menu : menus) {
    auto* fit = menu->AddComponent<SafeColumnFit>();
    fit->placeBestScoreLabel = placeBestScoreLabel;
    // Absent items are skipped, so the lists may be short. The order counts for the column,
    // because its first entry is the one FirstItemMoved watches.
    for (const char* name : ColumnNames) {
      if (RectTransform* item = ChildRect(*menu, name)) fit->column.push_back(item);
    }
    for (const char* name : KeepClearNames) {
      if (RectTransform* item = ChildRect(*menu, name)) fit->keepClear.push_back(item);
    }
    // A fit that runs while the column is still empty only records the signature, so this call
    // after filling the lists does the first real placement.
    fit->Fit();
    Engine::Log::Info("Glimb.IO: main menu auto-fit on (" + std::to_string(fit->column.size()) + " items, " +
                      std::to_string(fit->keepClear.size()) + " corner buttons).");
  }
}

void SafeColumnFit::OnEnable() {
  // Token 0 stands for "not subscribed" and keeps a repeated enable from subscribing twice.
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { Fit(); });
  signature = 0;
  Fit();
}

void SafeColumnFit::OnDisable() {
  // The subscribed callback holds a raw `this`, so it must be removed before the component goes
  // away.
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
}

// A scene torn down as a whole destroys its objects without disabling them first.
void SafeColumnFit::OnDestroy() { OnDisable(); }

void SafeColumnFit::LateUpdate() {
  // Polling catches what raises no layout event, such as a column item being shown or hidden.
  if (Signature() != signature || FirstItemMoved()) Fit();
}

int SafeColumnFit::Signature() const {
  LayoutHash hash;
  hash.AddScreenLayout();
  hash.Add(OrientationController::IsPortraitLayout());
  std::uint32_t shown = 0;
  for (std::size_t i = 0; i < column.size() && i < 32; ++i) {
    // One bit per shown item: items 0 and 3 shown give 1 + 8 = 9. The limit of 32 keeps the shift
    // within the mask's width.
    if (column[i] && column[i]->GetGameObject().ActiveSelf()) shown |= 1u << i;
  }
  hash.Add(shown);
  return hash.Signature();
}

bool SafeColumnFit::FirstItemMoved() const {
  if (column.empty() || !column.front()) return false;
  const RectTransform& first = *column.front();
  const Engine::Vector3 scale = first.GetTransform().LocalScale();
  const Engine::Vector3 d = scale - fittedScale;
  // Squared distances of 1e-10 mean a tolerance of 1e-5 per comparison, which ignores rounding
  // noise but notices a real move or rescale.
  return Vector2::SqrDistance(first.AnchoredPosition, fittedPosition) >= 1e-10f || d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f;
}

void SafeColumnFit::Fit() {
  // Recorded before any early return, so a fit that could do nothing is not retried on account of
  // the signature until an input changes.
  signature = Signature();
  if (column.empty()) return;
  {
    FittingScope scope(isFitting);
    FitColumn();
  }
  RememberFitted();
  if (const RectTransform* first = column.front()) {
    fittedPosition = first->AnchoredPosition;
    fittedScale = first->GetTransform().LocalScale();
  }
}

void SafeColumnFit::RestoreUnfitted() {
  // On the first fit, or after the column's length changed, the present poses become the baseline
  // for both lists.
  if (unfitted.size() != column.size()) {
    unfitted.assign(column.size(), ItemPose{});
    fitted.assign(column.size(), ItemPose{});
    for (std::size_t i = 0; i < column.size(); ++i) {
      if (column[i]) unfitted[i] = fitted[i] = {column[i]->AnchoredPosition, column[i]->GetTransform().LocalScale()};
    }
  }
  for (std::size_t i = 0; i < column.size(); ++i) {
    RectTransform* item = column[i];
    if (!item || SkipsPoseReset(*item)) continue;
    if (auto* layout = item->GetGameObject().GetComponent<OrientationLayout>()) {
      layout->Apply();
      continue;
    }
    const ItemPose now{item->AnchoredPosition, item->GetTransform().LocalScale()};
    // An item still exactly where the last fit left it goes back to its baseline; any other pose
    // becomes the new baseline. With baseline y 100 fitted to 80, finding 80 restores 100, while
    // finding 50 makes 50 the baseline.
    if (!(now == fitted[i])) unfitted[i] = now;
    item->AnchoredPosition = unfitted[i].Position;
    item->GetTransform().SetLocalScale(unfitted[i].Scale);
  }
}

void SafeColumnFit::RememberFitted() {
  // The sizes differ when FitColumn returned before RestoreUnfitted had built the lists.
  if (fitted.size() != column.size()) return;
  for (std::size_t i = 0; i < column.size(); ++i) {
    if (column[i]) fitted[i] = {column[i]->AnchoredPosition, column[i]->GetTransform().LocalScale()};
  }
}

void SafeColumnFit::FitColumn() {
  const auto* own = GetGameObject().GetComponent<RectTransform>();
  const Vector2 half = OrientationController::CanvasHalfSize();
  if (!own || half.y <= 0 || Engine::Screen::Height() < 1) return;

  RestoreUnfitted();
  // Runs after the other items are restored and before measuring, so the label's fresh position
  // counts in the extents.
  if (placeBestScoreLabel) placeBestScoreLabel();

  bool anyShown = false;
  Extent highest, lowest;
  float top = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::max();
  // Besides the column's top and bottom, this keeps the boxes of the items that reach them, since
  // their widths decide which obstacles matter below.
  for (RectTransform* item : column) {
    if (!item || !item->GetGameObject().ActiveSelf()) continue;
    anyShown = true;
    const Extent e = ExtentIn(*item, *own);
    if (e.Top > top) {
      top = e.Top;
      highest = e;
    }
    if (e.Bottom < bottom) {
      bottom = e.Bottom;
      lowest = e;
    }
  }
  if (!anyShown) return;
  // Corner buttons go back to their own places before they are measured as obstacles.
  for (RectTransform* item : keepClear) {
    if (item) ResetPose(*item);
  }

  const float k = OrientationController::PixelScale();
  const Engine::Rect safe = OrientationController::SafeArea();
  // Turns safe-area pixels into canvas units from the centre: with k 0.5, safe.y 40, half.y 640
  // and gap 8, the lower limit is 20 - 640 + 8 = -612.
  float lower = k * safe.y - half.y + gap;
  float upper = k * (safe.y + safe.height) - half.y - gap;
  if (OrientationController::BannerSpaceNeeded()) {
    const Vector2 banner = OrientationController::BannerSizeUnits();
    // The banner is centred on x = 0 and raises the limit only when the lowest item stands over
    // it.
    if (OverlapsHorizontally(lowest.Left, lowest.Right, -banner.x * 0.5f, banner.x * 0.5f)) lower += banner.y;
  }
  for (const RectTransform* item : keepClear) {
    if (!item || !item->GetGameObject().ActiveInHierarchy()) continue;
    const Extent e = ExtentIn(*item, *own);
    // The sign of a button's centre decides whether it limits the band from above or below, and it
    // does so only if it shares horizontal space with the column's item at that end.
    const float centre = (e.Bottom + e.Top) * 0.5f;
    if (centre > 0 && OverlapsHorizontally(e.Left, e.Right, highest.Left, highest.Right)) {
      upper = std::min(upper, e.Bottom - gap);
    } else if (centre <= 0 && OverlapsHorizontally(e.Left, e.Right, lowest.Left, lowest.Right)) {
      lower = std::max(lower, e.Top + gap);
    }
  }

  if (top <= upper && bottom >= lower) return;
  // The column is short enough, so bringing the offending edge to its limit cannot push the other
  // one out. With top 300, bottom -200 and a band of -300 to 280, the shift is -20. Hidden items
  // move too and keep their place in the column.
  if (top - bottom <= upper - lower) {
    const float shift = top > upper ? upper - top : lower - bottom;
    for (RectTransform* item : column) {
      if (item) item->AnchoredPosition.y += shift;
    }
    return;
  }
  // A column 1000 tall in a band of 800 gets scale 0.8. The floor of 1 on the height avoids
  // dividing by zero; when `minScale` wins, the column sticks out of the band equally at both
  // ends.
  const float s = std::max(minScale, (upper - lower) / std::max(top - bottom, 1.0f));
  const float middle = (bottom + top) * 0.5f;
  const float target = (lower + upper) * 0.5f;
  for (RectTransform* item : column) {
    if (!item) continue;
    const Vector2 at = item->AnchoredPosition;
    // Maps the column's middle onto the band's middle, treating anchored positions and measured
    // extents as one coordinate system. With s 0.8, middle 20 and target 0, an item at y 100 lands
    // at 64.
    item->AnchoredPosition = {s * at.x, target + s * (at.y - middle)};
    const Engine::Vector3 scale = item->GetTransform().LocalScale();
    item->GetTransform().SetLocalScale({scale.x * s, scale.y * s, scale.z * s});
  }
}

}  // namespace UI
