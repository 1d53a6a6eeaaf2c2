#pragma once

#include <memory>
#include <string>

namespace UI {

class MessageToast;

// Opens `address` in the browser for a button of the interface. When the page cannot be opened,
// the log gets the warning `warning` followed by the reason and, while `owner` (the asking
// component's liveness token) lives, `toast` shows `toastText`.
void OpenWebPage(const std::string& address, std::string warning, std::string toastText, MessageToast* toast,
                 std::weak_ptr<const bool> owner);

}  // namespace UI
