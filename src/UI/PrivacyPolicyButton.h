#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace UI {

class MessageToast;

// Opens the game's privacy policy (`Services::AppLinks::PrivacyPolicy`) in the browser when the
// button on the same object is clicked. A page that cannot be opened is a warning and a toast.
class PrivacyPolicyButton : public Engine::Component {
 public:
  MessageToast* messageToast = nullptr;

  void Awake() override;
  void OpenPolicy();

 private:
  std::shared_ptr<const bool> liveness = std::make_shared<const bool>(true);
};

}  // namespace UI
