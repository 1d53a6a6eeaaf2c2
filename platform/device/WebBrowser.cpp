/*
 * Checks a web address and hands it to the launcher on a detached thread, reporting the outcome
 * through the callback.
 */
#include "platform/device/WebBrowser.h"

#include <exception>
#include <system_error>
#include <thread>

namespace Platform {

bool IsOpenableWebAddress(std::string_view address) {
  constexpr std::size_t MaxLength = 2048;
  if (address.size() > MaxLength) return false;
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  for (const char c : address) {
    // Bytes above ASCII fail whether char is signed (negative, so below the space) or unsigned
    // (above '~').
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

void DesktopWebBrowser::Open(const std::string& address, Done done) {
  if (!IsOpenableWebAddress(address)) {
    if (done) done("not a web address: " + address.substr(0, 80));
    return;
  }
  // Everything is captured by copy because the detached thread may outlive this object. `done` is
  // not moved, as the failure path below still needs it.
  auto job = [launch = launch, address, done] {
    std::optional<std::string> error;
    // An exception that left the thread's function would end the process, so it becomes an error
    // text.
    try {
      error = launch ? launch(address) : std::optional<std::string>("no browser launcher");
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "the browser launcher failed";
    }
    if (done) done(error);
  };
  try {
    std::thread(std::move(job)).detach();
  } catch (const std::system_error& e) {
    if (done) done(std::string("no thread for the browser: ") + e.what());
  }
}

}  // namespace Platform
