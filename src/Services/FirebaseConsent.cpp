// The advertising consent handed to the analytics service, read from the TCF v2 purpose-consent
// string the consent form stores on the device.
#include <exception>
#include <stdexcept>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"

namespace Services {
namespace {

// TCF v2 purposes: store or access information on a device; create and use a personalised ads
// profile; measure ad performance.
constexpr int PurposeStoreAccess = 1;
constexpr int PurposeCreateAdsProfile = 3;
constexpr int PurposeUseAdsProfile = 4;
constexpr int PurposeMeasureAds = 7;

bool Consented(std::string_view purposes, int purpose) {
  return purposes.size() >= static_cast<std::size_t>(purpose) && purposes[static_cast<std::size_t>(purpose - 1)] == '1';
}

}  // namespace

Platform::ConsentSettings FirebaseService::AdConsentKinds(bool consentRequired, std::string_view purposes) {
  if (!consentRequired) return {true, true, true, true};
  const bool storage = Consented(purposes, PurposeStoreAccess);
  return {storage, storage, storage && Consented(purposes, PurposeMeasureAds),
          Consented(purposes, PurposeCreateAdsProfile) && Consented(purposes, PurposeUseAdsProfile)};
}

std::string FirebaseService::ReadTcfPurposeConsents() {
  try {
    if (!ReadDevicePreference) throw std::runtime_error("no device preferences");
    return ReadDevicePreference("IABTCF_PurposeConsents");
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("[Firebase] Consent purposes unreadable: ") + e.what());
  }
  return {};
}

void FirebaseService::ApplyAdConsent(bool consentRequired) {
  Platform::ServiceSdk* sdk = Sdk();
  if (!sdk) return;
  const Platform::ConsentSettings kinds = AdConsentKinds(consentRequired, consentRequired ? ReadTcfPurposeConsents() : std::string());
  try {
    sdk->SetConsent(kinds);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("[Firebase] SetConsent failed: ") + e.what());
  }
}

}  // namespace Services
