/*
 * Passes the address on with a failure callback that owns both texts, so it does not depend on the
 * caller's strings.
 */
#include "UI/WebPageLink.h"

#include "Services/AppLinks.h"
#include "UI/MessageToast.h"
#include "engine/core/Log.h"

namespace UI {

void OpenWebPage(const std::string& address, std::string warning, std::string toastText, MessageToast* toast,
                 std::weak_ptr<const bool> owner) {
  Services::AppLinks::Open(address, [warning = std::move(warning), toastText = std::move(toastText), toast,
                                     owner = std::move(owner)](const std::string& reason) {
    Engine::Log::Warning(warning + reason);
    // `toast` is a raw pointer, so the token is tested before it is touched.
    if (!owner.expired() && toast) toast->Show(toastText);
  });
}

}  // namespace UI
