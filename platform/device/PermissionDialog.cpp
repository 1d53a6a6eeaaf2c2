/*
 * Shows permission questions one at a time and hands each answer back through the callback that
 * came with the question. A request arrives through the presenter set by `Install`, is shown or
 * queued by `Ask`, and ends in `Answer`, which then takes the next from the queue. `showing`
 * decides between the two paths, and the widgets are built once, at the first question.
 */
#include "platform/device/PermissionDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ui/OverlayWidgets.h"

namespace Platform {
namespace {

namespace W = OverlayWidgets;

constexpr Engine::Color Sheet{0.16f, 0.17f, 0.2f, 1.0f};
constexpr Engine::Color Choice{0.24f, 0.26f, 0.31f, 1.0f};

}  // namespace

PermissionDialog* PermissionDialog::Install(Engine::Scene& scene, RuntimePermissions& permissions) {
  auto* dialog = scene.CreateObject("PermissionDialog")->AddComponent<PermissionDialog>();
  // The presenter holds a bare pointer to the dialog, so it may be called only while the dialog
  // exists.
  permissions.presenter = [dialog](const std::string& permission, RuntimePermissions::Answer answer) {
    dialog->Ask(permission, std::move(answer));
  };
  return dialog;
}

std::string PermissionDialog::QuestionFor(const std::string& permission) {
  if (permission == RuntimePermissions::PostNotifications) return "Allow Glimb.IO to send you notifications?";
  return "Allow Glimb.IO to use " + permission + "?";
}

void PermissionDialog::Build() {
  Engine::Scene& scene = GetScene();
  root = W::Canvas(scene, "PermissionCanvas", 300);
  Engine::GameObject* sheet = W::Box(scene, root, "Sheet", {0.5f, 0.5f}, {0, 0}, {440, 250}, Sheet);
  question = W::Label(scene, sheet, "Question", {0.5f, 0.5f}, {0, 62}, {380, 90}, 22, Engine::TextAnchor::MiddleCenter);
  W::TextButton(scene, sheet, "AllowButton", "Allow", {0.5f, 0.5f}, {0, -22}, {380, 48}, Choice)
      ->OnClick.AddListener([this] { Answer(true); });
  W::TextButton(scene, sheet, "DenyButton", "Don't allow", {0.5f, 0.5f}, {0, -80}, {380, 48}, Choice)
      ->OnClick.AddListener([this] { Answer(false); });
}

void PermissionDialog::Ask(const std::string& permission, RuntimePermissions::Answer answer) {
  if (showing) {
    waiting.emplace_back(permission, std::move(answer));
    return;
  }
  // The root is only hidden between questions, so later ones reuse the same widgets and button
  // listeners.
  if (!root) Build();
  question->SetText(QuestionFor(permission));
  pending = std::move(answer);
  showing = true;
  root->SetActive(true);
}

void PermissionDialog::Answer(bool granted) {
  if (!showing) return;
  // Cleared before the callback runs, so that a question asked from inside it is shown at once
  // instead of queued.
  showing = false;
  root->SetActive(false);
  // Moved out first: the answer may ask again.
  RuntimePermissions::Answer answer = std::move(pending);
  pending = nullptr;
  if (answer) answer(granted);
  // Checked again because the callback may have opened a new question; the queue then waits until
  // that one is answered.
  if (!showing && !waiting.empty()) {
    auto [permission, next] = std::move(waiting.front());
    waiting.pop_front();
    Ask(permission, std::move(next));
  }
}

}  // namespace Platform
