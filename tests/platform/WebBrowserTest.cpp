/*
 * Covers which addresses may be opened and how an open reports back. The launcher is passed in as
 * a function, so no real browser starts and a test can make it succeed, fail, throw or stall. An
 * accepted address goes to the launcher on another thread, and the outcome reaches the callback as
 * an optional error, empty on success.
 */
#include "platform/device/WebBrowser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Platform::DesktopWebBrowser;

TEST(WebBrowserTest, OnlyPlainWebAddressesMayReachABrowser) {
  struct Case {
    std::string address;
    bool openable;
  };
  // The length limit is 2048 characters: the prefix takes 20, so 2028 more are accepted and 2029
  // are not. The scheme must be in lower case, a host must follow it, and spaces, control
  // characters and bytes beyond ASCII are refused.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=io.glimb.game", true},
      {"http://localhost:8080/privacy#top", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"HTTPS://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--x", false},
      {"https://example.org/\x7f", false},
      {"https://example.org/\xC3\xA9", false},
      {"https://example.org/$(reboot)", true},  // passed as one argument, never through a shell
      {"https://example.org/" + std::string(2028, 'a'), true},
      {"https://example.org/" + std::string(2029, 'a'), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::IsOpenableWebAddress(c.address), c.openable) << c.address.substr(0, 60);
}

// What one `Open` reported, and on which thread the launcher ran.
struct Answer {
  std::optional<std::string> error;
  std::thread::id launchedOn;
};

// Wraps the launcher to count its runs and note its thread, then waits for the callback. The
// thread id is shared because both lambdas use it; it is written before the launcher returns and
// read once the outcome is known. For a refused address it keeps its default value.
Answer OpenWith(DesktopWebBrowser::Launch launch, const std::string& address, std::atomic<int>& launches) {
  std::promise<Answer> answered;
  auto launchedOn = std::make_shared<std::thread::id>();
  DesktopWebBrowser browser([&launches, launch, launchedOn](const std::string& url) {
    ++launches;
    *launchedOn = std::this_thread::get_id();
    return launch(url);
  });
  browser.Open(address, [&answered, launchedOn](const std::optional<std::string>& error) { answered.set_value({error, *launchedOn}); });
  auto future = answered.get_future();
  EXPECT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  return future.get();
}

TEST(WebBrowserTest, TheLauncherRunsOffTheCallersThreadAndItsFailuresComeBack) {
  std::atomic<int> launches{0};
  std::string seen;
  const Answer opened = OpenWith([&seen](const std::string& url) {
    seen = url;
    return std::optional<std::string>();
  }, "https://glimb.io/privacy", launches);
  EXPECT_FALSE(opened.error);
  EXPECT_NE(opened.launchedOn, std::this_thread::get_id());
  EXPECT_EQ(seen, "https://glimb.io/privacy");

  const Answer failed = OpenWith([](const std::string&) { return std::optional<std::string>("xdg-open failed"); }, "https://a.b", launches);
  EXPECT_EQ(failed.error, "xdg-open failed");
  // An exception must not escape on the launcher's thread; its message becomes the error, just as
  // a returned string does.
  const Answer threw = OpenWith([](const std::string&) -> std::optional<std::string> { throw std::runtime_error("no display"); },
                                "https://a.b", launches);
  EXPECT_EQ(threw.error, "no display");
  EXPECT_EQ(launches, 3);

  const Answer refused = OpenWith([](const std::string&) { return std::optional<std::string>(); }, "file:///etc/shadow", launches);
  EXPECT_EQ(refused.error, "not a web address: file:///etc/shadow");
  EXPECT_EQ(launches, 3) << "a refused address never reaches the launcher";
}

TEST(WebBrowserTest, ASlowBrowserNeverHoldsUpTheCaller) {
  auto release = std::make_shared<std::promise<void>>();
  auto done = std::make_shared<std::promise<bool>>();
  {
    // The gate is a shared future because it sits in a copyable function object, which a plain
    // future would not allow.
    DesktopWebBrowser browser([gate = release->get_future().share()](const std::string&) {
      gate.wait();
      return std::optional<std::string>();
    });
    const auto before = std::chrono::steady_clock::now();
    browser.Open("https://glimb.io", [done](const std::optional<std::string>& error) { done->set_value(!error); });
    // If Open waited for the launcher it would hang rather than be slow, since the gate opens only
    // after this block.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  }  // the browser may go while its launcher still waits
  release->set_value();
  auto future = done->get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(future.get());
}

}  // namespace
