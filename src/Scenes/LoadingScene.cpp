/*
 * Builds the loading screen entirely in code and provides a way to prepare the next scene behind
 * it. The camera, logo, progress bar and text lines are created first, then a Bootstrapper is
 * added and given pointers to the parts it works on. BuiltSceneLoad builds a whole scene in its
 * constructor, holds it, and passes it to the runtime once activation is allowed.
 */
#include "Scenes/LoadingScene.h"

#include <cmath>

#include "Art/BasicShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Color Background{0.05f, 0.04f, 0.12f, 1.0f};
constexpr Color BarTrack{1.0f, 1.0f, 1.0f, 0.14f};
// The same green as the tail of the logo in BuildLogo, where it is written out again; change both
// to keep them matching.
constexpr Color BarFill{0.33f, 0.86f, 0.46f, 1.0f};
constexpr Color Ink{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color InkSoft{1.0f, 1.0f, 1.0f, 0.6f};
constexpr int LogoSegments = 14;

// Adds the RectTransform itself, so call it once per object. The pivot is the centre, so position
// places the middle of the object relative to its anchors.
RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->Pivot = {0.5f, 0.5f};
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return rect;
}

Engine::Image* Fill(GameObject* object, const Engine::Sprite* sprite, Color tint) {
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = sprite;
  image->Tint = tint;
  // Pictures and labels here let pointer hits through, so they cannot block a control beneath
  // them.
  image->RaycastTarget = false;
  return image;
}

Engine::Text* Label(GameObject* object, const std::string& text, int size, Color tint) {
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->FontSize = size;
  label->Alignment = Engine::TextAnchor::MiddleCenter;
  label->Tint = tint;
  label->RaycastTarget = false;
  return label;
}

// A snake of body segments along a wave, head on the right with two eyes, shading from green to
// blue, then the title.
RectTransform* BuildLogo(Engine::Scene& scene, GameObject* canvas) {
  const Art::BasicShapes& shapes = Art::BasicShapes::Get();
  GameObject* logo = scene.CreateObject("Logo", canvas);
  RectTransform* rect = Place(logo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 90.0f}, {520.0f, 220.0f});
  for (int i = 0; i < LogoSegments; ++i) {
    // Runs from 0 at the tail to 1 at the head. Dividing by one less than the count makes the last
    // segment land exactly on 1, so LogoSegments has to be at least 2.
    const float t = static_cast<float>(i) / (LogoSegments - 1);
    const float size = 34.0f + 22.0f * t;
    GameObject* segment = scene.CreateObject("Segment", logo);
    // One full sine wave across 400 units: the first segment sits at (-200, 40) with size 34, the
    // last at (200, 40) with size 56.
    Place(segment, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200.0f + 400.0f * t, 40.0f + 26.0f * std::sin(t * 6.2831853f)}, {size, size});
    Fill(segment, shapes.Segment, {0.33f - 0.15f * t, 0.86f - 0.31f * t, 0.46f + 0.49f * t, 1.0f});
  }
  // The head's centre is at (200, 40), so the eyes sit slightly forward of it at heights 30 and
  // 50. If the wave or the width of the body changes, these numbers must follow.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* eye = scene.CreateObject("Eye", logo);
    Place(eye, {0.5f, 0.5f}, {0.5f, 0.5f}, {208.0f, 40.0f + 10.0f * side}, {16.0f, 16.0f});
    Fill(eye, shapes.Eye, Ink);
    GameObject* pupil = scene.CreateObject("Pupil", eye);
    // The pupil is a child of its eye, so the 3 units are measured from the eye's centre and make
    // the snake look ahead.
    Place(pupil, {0.5f, 0.5f}, {0.5f, 0.5f}, {3.0f, 0.0f}, {8.0f, 8.0f});
    Fill(pupil, shapes.Pupil, {0.05f, 0.05f, 0.1f, 1.0f});
  }
  GameObject* title = scene.CreateObject("Title", logo);
  // Stretched along the logo's bottom edge: a width of 0 adds nothing to the logo's own 520, and a
  // centre 40 up with height 80 rests the title on that edge.
  Place(title, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 40.0f}, {0.0f, 80.0f});
  Label(title, "Glimb.IO", 64, Ink);
  auto* outline = title->AddComponent<Engine::Outline>();
  outline->EffectColor = {0.1f, 0.4f, 0.2f, 0.9f};
  outline->EffectDistance = {2.0f, -2.0f};
  return rect;
}

}  // namespace

LoadingScene LoadingScene::Build(Engine::Scene& scene) {
  scene.Name = Core::Bootstrapper::LoadingSceneName;
  const Art::BasicShapes& shapes = Art::BasicShapes::Get();
  auto* camera = scene.CreateObject("Main Camera")->AddComponent<Engine::Camera>();
  camera->Background = Background;

  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Engine::Canvas>();
  auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
  canvas->AddComponent<RectTransform>();
  RectTransform* logo = BuildLogo(scene, canvas);

  GameObject* bar = scene.CreateObject("ProgressBar", canvas);
  Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -90.0f}, {420.0f, 18.0f});
  Fill(bar, shapes.White, BarTrack);
  GameObject* fill = scene.CreateObject("Fill", bar);
  // Anchored to the track's left edge over its full height with no width, so the bar starts out
  // empty.
  RectTransform* fillRect = Place(fill, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Replaces the centre pivot set by Place; with that one, added width would spread to both sides
  // of the left edge instead of only to the right.
  fillRect->Pivot = {0.0f, 0.5f};
  Fill(fill, shapes.White, BarFill);

  GameObject* status = scene.CreateObject("Status", canvas);
  Place(status, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -130.0f}, {420.0f, 36.0f});
  GameObject* version = scene.CreateObject("Version", canvas);
  // Centred 70 left of and 24 above the bottom right corner, which leaves a margin of 10 units on
  // both sides for a 120 by 28 box.
  Place(version, {1.0f, 0.0f}, {1.0f, 0.0f}, {-70.0f, 24.0f}, {120.0f, 28.0f});

  // Takes the taps on the consent form, which the adverts may show while loading.
  scene.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();

  LoadingScene built;
  built.Bootstrapper = scene.CreateObject("Bootstrapper")->AddComponent<Core::Bootstrapper>();
  built.Bootstrapper->progressFill = fillRect;
  built.Bootstrapper->statusLabel = Label(status, "Loading...", 24, Ink);
  built.Bootstrapper->versionLabel = Label(version, "", 18, InkSoft);
  built.Bootstrapper->scaler = scaler;
  built.Bootstrapper->logo = logo;
  return built;
}

// The builder runs here and is not kept, so all the building cost falls on the frame that creates
// this object. The name is set first, which means a builder that names the scene itself has the
// last word.
BuiltSceneLoad::BuiltSceneLoad(Engine::Runtime& r, const std::string& name, const Builder& build)
    : runtime(r), scene(std::make_unique<Engine::Scene>()) {
  scene->Name = name;
  build(*scene);
}

void BuiltSceneLoad::AllowActivation() {
  // Moving the scene out leaves the pointer empty: Progress then goes from 0.9 to 1, and a second
  // call does nothing. The swap waits for the end of the frame so that objects still updating are
  // not destroyed under their own code.
  if (scene) runtime.ReplaceSceneAfterFrame(std::move(scene));
}

}  // namespace Scenes
