/*
 * Gives each status enumerator its own name as text. The switches have no default label, so a
 * compiler can warn about a newly added enumerator that is not handled. The results point to
 * string literals, so they stay valid and must not be freed.
 */
#include "platform/services/ServiceSdk.h"

namespace Platform {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: break;
  }
  return "UnavailableOther";
}

// The last case breaks to the final return, which also catches values outside the enum: a source
// cast from 7 gives "StaticValue".
const char* ValueSourceName(ValueSource source) {
  switch (source) {
    case ValueSource::RemoteValue: return "RemoteValue";
    case ValueSource::DefaultValue: return "DefaultValue";
    case ValueSource::StaticValue: break;
  }
  return "StaticValue";
}

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: break;
  }
  return "Pending";
}

}  // namespace Platform
