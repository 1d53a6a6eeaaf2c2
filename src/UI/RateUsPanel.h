#pragma once

#include <memory>
#include <string>

#include "UI/PopupState.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
}  // namespace Engine

namespace UI {

class MessageToast;

// The popup that asks the player to rate the game. It opens on a games-played schedule at the end
// of a match (`TryShow`: first after `defaultFirstAfterGames` games, then `defaultRepeatEveryGames`
// games after each "later"; the remote "rate_us" text "on, first, repeat" overrides the three) and
// from the menu's button (`ShowNow`, whatever the schedule says). Its answers: rate (opens the
// store page in the browser and never asks again), later, never. Every opening and answer is the
// analytics event "rate_prompt". A store page that cannot be opened is a warning and a toast.
class RateUsPanel : public Engine::Component, public PopupState {
 public:
  struct Config {
    bool Enabled;
    int First;
    int Repeat;
  };

  // Set in the scene; the never button and the toast may stay null.
  Engine::CanvasGroup* group = nullptr;
  Engine::Button* rateButton = nullptr;
  Engine::Button* laterButton = nullptr;
  Engine::Button* neverButton = nullptr;
  MessageToast* messageToast = nullptr;

  bool defaultEnabled = true;
  int defaultFirstAfterGames = 3;
  int defaultRepeatEveryGames = 10;

  void Awake() override;

  // True when the schedule allowed it and the panel opened.
  bool TryShow();
  void ShowNow();
  void Rate();
  void Later();
  void Never();
  // Closes the panel without an answer; the object stays active.
  void Hide();

  bool IsOpen() const override { return isOpen; }
  const std::string& Placement() const override;
  Config ReadConfig() const;

 private:
  void Open();
  void AnswerForGood(const char* action);
  void OpenStorePage();
  static void LogPrompt(const char* action);

  bool isOpen = false;
  // For the browser's answer, which may come after the scene is gone.
  std::shared_ptr<const bool> liveness = std::make_shared<const bool>(true);
};

}  // namespace UI
