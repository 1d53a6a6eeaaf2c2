/*
 * Connects the button's click to OpenPolicy and leaves opening the page to the shared OpenWebPage.
 */
#include "UI/PrivacyPolicyButton.h"

#include "Services/AppLinks.h"
#include "UI/WebPageLink.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace UI {

void PrivacyPolicyButton::Awake() {
  // Without a button nothing is connected, but OpenPolicy can still be called directly.
  if (auto* button = GetGameObject().GetComponent<Engine::Button>()) button->OnClick.AddListener([this] { OpenPolicy(); });
}

void PrivacyPolicyButton::OpenPolicy() {
  OpenWebPage(Services::AppLinks::PrivacyPolicy(), "[Privacy] The privacy policy could not be opened: ", "Could not open the privacy policy",
              messageToast, liveness);
}

}  // namespace UI
