#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/consent/ConsentSdk.h"

namespace Engine {
class SettingsStore;
}

namespace Platform {

class SdkThreads;

// The desktop's consent SDK. Whether the user's region needs consent is configured (by default it
// does); answers come on its own thread after a short latency. The form itself is drawn by the
// game: while `FormShowing` is true the game shows the purposes and hands the player's answer to
// `SubmitForm`. The answer is kept in the device's default preferences (a file in the data
// folder), as the TCF purpose-consent string under "IABTCF_PurposeConsents" and the consent
// status, so it survives restarts; an unreadable file means no answer.
class SimulatedConsentSdk : public ConsentSdk {
 public:
  struct Config {
    bool regionRequiresConsent = true;
    double latencySeconds = 0.3;
    bool failUpdates = false;  // every info update fails as without a network
    // Applies "required=0,latency=0.5,fail=1"; false (config unchanged) for anything else.
    bool ApplyFlag(std::string_view text);
  };
  struct Purpose {
    int number;  // TCF purpose number
    const char* title;
    const char* description;
  };
  static constexpr int PurposeCount = 4;
  static constexpr const char* KeyPurposeConsents = "IABTCF_PurposeConsents";
  static constexpr const char* KeyGdprApplies = "IABTCF_gdprApplies";
  static constexpr const char* KeyStatus = "consent_status";
  // The string holds one character per TCF purpose 1..10.
  static constexpr int TcfPurposeTotal = 10;

  // The purposes the game asks for (1, 3, 4 and 7) in plain words.
  static const std::array<Purpose, PurposeCount>& Purposes();

  SimulatedConsentSdk(std::shared_ptr<Engine::SettingsStore> preferences, Config config);
  explicit SimulatedConsentSdk(std::shared_ptr<Engine::SettingsStore> preferences)
      : SimulatedConsentSdk(std::move(preferences), Config{}) {}
  ~SimulatedConsentSdk() override;

  void RequestInfoUpdate(Done done) override;
  void LoadAndShowFormIfRequired(Done done) override;
  void ShowPrivacyOptionsForm(Done done) override;
  Status GetStatus() const override;
  bool CanRequestAds() const override;

  void SetConfig(Config config);
  bool FormShowing() const;
  // The answer stored now, per entry of `Purposes` (all false without one).
  std::array<bool, PurposeCount> StoredChoices() const;
  // The player's answer on the form: one choice per entry of `Purposes`. Stores it, closes the
  // form and completes the step that opened it.
  void SubmitForm(const std::array<bool, PurposeCount>& choices);

 private:
  void OpenForm(Done done);

  const std::shared_ptr<Engine::SettingsStore> preferences;
  mutable std::mutex mutex;
  Config config;
  Status status;
  Done formDone;
  bool formShowing = false;
  std::unique_ptr<SdkThreads> threads;  // last: joined before the rest goes
};

}  // namespace Platform
