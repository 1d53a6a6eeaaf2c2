/*
 * Opens pages through the installed browser and turns a missing browser, a thrown std::exception
 * or a reported error into one kind of posted callback.
 */
#include "Services/AppLinks.h"

#include <exception>
#include <optional>

#include "engine/core/MainThreadQueue.h"
#include "platform/device/WebBrowser.h"

namespace Services {

void AppLinks::Open(const std::string& address, std::function<void(const std::string& reason)> onFailed) {
  auto report = [onFailed = std::move(onFailed)](const std::optional<std::string>& error) {
    // Posting keeps `onFailed` from running inside Open; no error or an empty callback posts
    // nothing.
    if (error && onFailed) Engine::MainThreadQueue::Post([onFailed, reason = *error] { onFailed(reason); });
  };
  if (!installed) {
    report("no web browser on this device");
    return;
  }
  try {
    installed->Open(address, report);
  } catch (const std::exception& e) {
    report(std::string("the browser failed: ") + e.what());
  }
}

void AppLinks::ResetForTests() {
  storePage = DefaultStorePage;
  privacyPolicy = DefaultPrivacyPolicy;
  installed.reset();
}

}  // namespace Services
