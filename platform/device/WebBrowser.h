#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Opens web pages in the user's browser (a phone's system browser, the desktop's default one).
class WebBrowser {
 public:
  // Called once with no error when the page was handed to the browser, else with the reason.
  using Done = std::function<void(const std::optional<std::string>& error)>;

  virtual ~WebBrowser() = default;
  // Returns at once; `done` may be called on another thread.
  virtual void Open(const std::string& address, Done done) = 0;
};

// Whether `address` may be handed to a browser: an http:// or https:// address of printable
// ASCII without spaces, at most 2048 bytes long. Anything else (a file, another scheme, a text
// that a launcher could read as an option) is refused before it reaches one.
bool IsOpenableWebAddress(std::string_view address);

// The desktop's browser: each address goes to `launch` (the desktop's URL opener, which may take
// as long as the browser takes to start) on a thread of its own, so the game never waits for it.
// A thread still waiting for its launcher when the game quits is left to the process's end.
class DesktopWebBrowser : public WebBrowser {
 public:
  // Hands `address` to the browser; the error, or none when it opened.
  using Launch = std::function<std::optional<std::string>(const std::string& address)>;

  explicit DesktopWebBrowser(Launch launch) : launch(std::move(launch)) {}
  void Open(const std::string& address, Done done) override;

 private:
  Launch launch;
};

}  // namespace Platform
