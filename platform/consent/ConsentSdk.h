#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform {

// What the game asks of a consent SDK under the IAB Transparency and Consent Framework v2. The
// answers may arrive on threads of the SDK's own.
class ConsentSdk {
 public:
  enum class Status { Unknown, NotRequired, Required, Obtained };
  // Called once when the step ends; an error message when it failed.
  using Done = std::function<void(std::optional<std::string> error)>;

  virtual ~ConsentSdk() = default;
  // Asks whether the user's region needs consent and refreshes `GetStatus`.
  virtual void RequestInfoUpdate(Done done) = 0;
  // Shows the consent form when consent is required and not yet given; `done` when it is
  // dismissed or was not needed.
  virtual void LoadAndShowFormIfRequired(Done done) = 0;
  // The form again, for changing the answer (the settings page's privacy options).
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  virtual Status GetStatus() const = 0;
  // Ads may be requested: consent was given, or none is needed.
  virtual bool CanRequestAds() const = 0;
};

}  // namespace Platform
