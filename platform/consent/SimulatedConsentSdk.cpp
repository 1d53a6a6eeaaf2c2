/*
 * Simulates a consent SDK whose answers survive restarts in a settings store. The constructor
 * restores the stored status, RequestInfoUpdate settles whether consent is needed, and the two
 * form methods open a form through OpenForm. A form is no more than a flag and a parked callback:
 * it stays open until SubmitForm stores the choices and releases the callback. Completion
 * callbacks are posted to a single worker thread and run without the mutex held.
 */
#include "platform/consent/SimulatedConsentSdk.h"

#include <charconv>
#include <string>

#include "engine/core/SettingsStore.h"
#include "platform/ads/SdkThreads.h"

namespace Platform {
namespace {

// Spaces are not trimmed, so "latency= 1" is refused.
bool ParseFlagNumber(std::string_view text, double& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

// The numbers count from 1, and each purpose's answer is kept at position number - 1 of the stored
// consent string.
const std::array<SimulatedConsentSdk::Purpose, SimulatedConsentSdk::PurposeCount>& SimulatedConsentSdk::Purposes() {
  static const std::array<Purpose, PurposeCount> purposes{{
      {1, "Store and/or access information on a device",
       "Cookies, device identifiers or similar information can be stored on and read from your device."},
      {3, "Create profiles for personalised advertising",
       "Information about what you do here and elsewhere can be combined into a profile of your interests, used to "
       "choose adverts for you."},
      {4, "Use profiles to select personalised advertising",
       "Adverts shown to you can be chosen from a profile of your interests."},
      {7, "Measure advertising performance",
       "Whether and how adverts are shown to you and how you react to them can be measured."},
  }};
  return purposes;
}

bool SimulatedConsentSdk::Config::ApplyFlag(std::string_view text) {
  // Changes go to a copy, so a bad pair leaves the whole config as it was.
  Config changed = *this;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view key = pair.substr(0, equals);
    double value = 0;
    if (!ParseFlagNumber(pair.substr(equals + 1), value)) return false;
    // A number stands for a switch here: 0 is off and other accepted values are on.
    if (key == "required") changed.regionRequiresConsent = value != 0;
    else if (key == "latency") changed.latencySeconds = value;
    else if (key == "fail") changed.failUpdates = value != 0;
    else return false;
  }
  *this = changed;
  return true;
}

SimulatedConsentSdk::SimulatedConsentSdk(std::shared_ptr<Engine::SettingsStore> store, Config config)
    : preferences(std::move(store)), config(config), threads(std::make_unique<SdkThreads>(1)) {
  // Only an answer that was stored completely counts; anything else is asked again.
  const int stored = preferences->GetInt(KeyStatus, static_cast<int>(Status::Unknown));
  // An Obtained status without a full-length consent string is treated as Unknown, so the user is
  // asked again; NotRequired needs no string.
  const bool hasPurposes = preferences->GetString(KeyPurposeConsents, "").size() == TcfPurposeTotal;
  if (stored == static_cast<int>(Status::NotRequired)) status = Status::NotRequired;
  else if (stored == static_cast<int>(Status::Obtained) && hasPurposes) status = Status::Obtained;
  else status = Status::Unknown;
}

SimulatedConsentSdk::~SimulatedConsentSdk() = default;

void SimulatedConsentSdk::SetConfig(Config value) {
  std::lock_guard lock(mutex);
  config = value;
}

// The latency is read when the request is made, but failure and region when the answer is due, so
// a SetConfig in between decides the outcome. A failed update leaves the status as it was.
void SimulatedConsentSdk::RequestInfoUpdate(Done done) {
  double latency = 0;
  {
    std::lock_guard lock(mutex);
    latency = config.latencySeconds;
  }
  threads->Post(latency, [this, done = std::move(done)] {
    std::optional<std::string> error;
    {
      std::lock_guard lock(mutex);
      if (config.failUpdates) {
        error = "Error making request: the network could not be reached.";
      } else if (!config.regionRequiresConsent) {
        status = Status::NotRequired;
        preferences->SetInt(KeyGdprApplies, 0);
        preferences->SetInt(KeyStatus, static_cast<int>(status));
        preferences->Save();
      } else if (status != Status::Obtained) {
        status = Status::Required;
      }
    }
    if (done) done(error);
  });
}

void SimulatedConsentSdk::LoadAndShowFormIfRequired(Done done) {
  std::unique_lock lock(mutex);
  if (status == Status::Required) {
    // OpenForm takes the same mutex itself, so it has to be released first.
    lock.unlock();
    OpenForm(std::move(done));
    return;
  }
  threads->Post(0, [done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

void SimulatedConsentSdk::ShowPrivacyOptionsForm(Done done) {
  std::unique_lock lock(mutex);
  // The form can be reopened only while consent is required or already given; otherwise the
  // callback gets an error.
  if (status == Status::NotRequired || status == Status::Unknown) {
    threads->Post(0, [done = std::move(done)] {
      if (done) done("Privacy options form is not required.");
    });
    return;
  }
  lock.unlock();
  OpenForm(std::move(done));
}

// Parks the callback until SubmitForm. A second request while the form is open gets an error and
// leaves the first one's callback in place.
void SimulatedConsentSdk::OpenForm(Done done) {
  std::lock_guard lock(mutex);
  if (formShowing) {
    threads->Post(0, [done = std::move(done)] {
      if (done) done("A consent form is already showing.");
    });
    return;
  }
  formShowing = true;
  formDone = std::move(done);
}

SimulatedConsentSdk::Status SimulatedConsentSdk::GetStatus() const {
  std::lock_guard lock(mutex);
  return status;
}

bool SimulatedConsentSdk::CanRequestAds() const {
  const Status now = GetStatus();
  return now == Status::Obtained || now == Status::NotRequired;
}

bool SimulatedConsentSdk::FormShowing() const {
  std::lock_guard lock(mutex);
  return formShowing;
}

// A missing or short string reads as refusal for the positions it lacks. Purpose 3 is read from
// index 2.
std::array<bool, SimulatedConsentSdk::PurposeCount> SimulatedConsentSdk::StoredChoices() const {
  const std::string stored = preferences->GetString(KeyPurposeConsents, "");
  std::array<bool, PurposeCount> choices{};
  for (int i = 0; i < PurposeCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(Purposes()[i].number - 1);
    choices[i] = at < stored.size() && stored[at] == '1';
  }
  return choices;
}

// Obtained means that the form was answered, not that anything was agreed to: refusing each
// purpose also ends there, and CanRequestAds is then true.
void SimulatedConsentSdk::SubmitForm(const std::array<bool, PurposeCount>& choices) {
  Done done;
  {
    std::lock_guard lock(mutex);
    // Without an open form nothing is stored, so a repeated submit cannot overwrite the answer.
    if (!formShowing) return;
    std::string consents(TcfPurposeTotal, '0');
    // Accepting purposes 1 and 4 sets indexes 0 and 3, so the string begins "1001"; purposes the
    // form does not offer stay '0'.
    for (int i = 0; i < PurposeCount; ++i)
      if (choices[i]) consents[static_cast<std::size_t>(Purposes()[i].number - 1)] = '1';
    preferences->SetString(KeyPurposeConsents, consents);
    preferences->SetInt(KeyGdprApplies, 1);
    preferences->SetInt(KeyStatus, static_cast<int>(Status::Obtained));
    preferences->Save();
    status = Status::Obtained;
    formShowing = false;
    done = std::move(formDone);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    formDone = nullptr;
  }
  threads->Post(0, [done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

}  // namespace Platform
