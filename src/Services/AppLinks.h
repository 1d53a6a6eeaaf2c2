#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class WebBrowser;
}

namespace Services {

// The game's web pages (its store page, for rating, and its privacy policy) and the one door to
// the browser that opens them. The app may point either page elsewhere (its flags) and installs
// the device's browser; without one, every page fails to open. Main thread only.
class AppLinks {
 public:
  static constexpr const char* PackageId = "io.glimb.game";
  static constexpr const char* DefaultStorePage = "https://play.google.com/store/apps/details?id=io.glimb.game";
  static constexpr const char* DefaultPrivacyPolicy = "https://glimb.io/privacy";

  AppLinks() = delete;

  static const std::string& StorePage() { return storePage; }
  static const std::string& PrivacyPolicy() { return privacyPolicy; }
  static void SetStorePage(std::string address) { storePage = std::move(address); }
  static void SetPrivacyPolicy(std::string address) { privacyPolicy = std::move(address); }
  static void InstallBrowser(std::shared_ptr<Platform::WebBrowser> browser) { installed = std::move(browser); }

  // Hands `address` to the browser. When it cannot be opened, `onFailed(reason)` runs on the main
  // thread at the start of a later frame; success calls nothing.
  static void Open(const std::string& address, std::function<void(const std::string& reason)> onFailed);

  // The default pages and no browser, as at process start (tests).
  static void ResetForTests();

 private:
  static inline std::string storePage = DefaultStorePage;
  static inline std::string privacyPolicy = DefaultPrivacyPolicy;
  static inline std::shared_ptr<Platform::WebBrowser> installed;
};

}  // namespace Services
