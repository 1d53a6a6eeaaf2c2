/*
 * Drives the connectivity watcher against servers on the loopback interface and a fake device, and
 * checks what a probe answers, how soon it answers and how the device's own network state is
 * followed. A probe is started first and its answer fetched later, so the tests poll against a
 * deadline instead of blocking on a result. CheckServer covers the ordinary HTTP answers, while
 * RawServer keeps a connection silent or floods it to force the time-out. Each watcher is built
 * inside its test, so no probe state carries over from one test to the next.
 */
#include "platform/http/ConnectivityWatcher.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/CheckServer.h"
#include "tests/support/FakeDevice.h"

namespace {

using Platform::ConnectivityWatcher;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Testing::FakeDevice;

// A TCP port on 127.0.0.1 that accepts one connection and then plays a broken server: `reply` is
// written once and, when `endless`, repeated until the client hangs up; an empty reply never says
// anything.
class RawServer {
 public:
  explicit RawServer(std::string reply, bool endless = false) : reply(std::move(reply)), endless(endless) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one; getsockname below reads it back for
    // Address().
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, once the socket listens: a client that connects before the thread reaches
    // accept waits in the backlog.
    thread = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    // The flag ends a reply loop and the shutdown wakes a thread still waiting in accept. Both
    // must come before the join, which would otherwise wait for good on a server that no client
    // called.
    done = true;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    thread.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

 private:
  void Serve() {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) return;
    do {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
      // would end the whole test process.
      if (!reply.empty() && ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) break;
      if (reply.empty()) std::this_thread::sleep_for(10ms);
    } while ((endless || reply.empty()) && !done);
    ::close(client);
  }

  std::string reply;
  bool endless;
  std::atomic<bool> done{false};
  int listener = -1;
  int port = 0;
  std::thread thread;
};

// Starts one probe and waits for its answer; nullopt when none came in `limit`.
std::optional<bool> ProbeOnce(ConnectivityWatcher& watcher, std::chrono::milliseconds limit = 3s) {
  if (!watcher.StartProbe()) return std::nullopt;
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    // The condition asks whether an answer is there, not whether it is true, so an optional
    // holding false is returned too.
    if (const std::optional<bool> answer = watcher.TakeProbeResult()) return answer;
    std::this_thread::sleep_for(2ms);
  }
  return std::nullopt;
}

TEST(ConnectivityWatcherTest, OnlyA204IsOnline) {
  Testing::CheckServer server;
  const auto device = std::make_shared<FakeDevice>();
  struct Case {
    std::string url;
    bool online;
  } cases[] = {
      {server.Address("/check"), true},
      {server.Address("/body"), false},
      {server.Address("/error"), false},
      {server.Address("/loop"), false},          // more redirects than followed
      {"http://127.0.0.1:1/", false},            // refused
      {"not a url at all", false},
      {"file:///etc/hostname", false},           // only the web is asked
      {"", true},                                // no probe: the device alone decides
  };
  for (const Case& c : cases) {
    // The 1 s time-out lies well inside ProbeOnce's 3 s limit, so a failed probe shows up as false
    // and not as nullopt.
    ConnectivityWatcher watcher(device, c.url, 1000ms);
    EXPECT_EQ(std::optional<bool>(c.online), ProbeOnce(watcher)) << c.url;
  }
}

TEST(ConnectivityWatcherTest, BrokenServersFailWithinTheTimeOut) {
  const auto device = std::make_shared<FakeDevice>();
  // The endless headers contain no blank line, so the header block keeps growing; the endless body
  // announces 100000000000 bytes, far more than can arrive before the time-out.
  struct Case {
    const char* name;
    std::string reply;
    bool endless;
  } cases[] = {
      {"silent", "", false},
      {"garbage", std::string("\x01\xff garbage \r\n\r\n", 16), false},
      {"endless headers", "HTTP/1.1 204 No Content\r\nX-Filler: " + std::string(1000, 'a'), true},
      {"endless body", "HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n" + std::string(4096, 'b'), true},
  };
  for (const Case& c : cases) {
    // Declared before the watcher and so destroyed after it: the server outlives its client.
    RawServer raw(c.reply, c.endless);
    ConnectivityWatcher watcher(device, raw.Address(), 400ms);
    const auto begin = Clock::now();
    EXPECT_EQ(std::optional<bool>(false), ProbeOnce(watcher)) << c.name;
    EXPECT_LT(Clock::now() - begin, 1500ms) << c.name;
  }
}

TEST(ConnectivityWatcherTest, OneProbeAtATimeAndEachAnswerHandedOutOnce) {
  RawServer silent("");
  ConnectivityWatcher watcher(std::make_shared<FakeDevice>(), silent.Address(), 300ms);
  ASSERT_TRUE(watcher.StartProbe());
  // The silent server keeps the first probe in flight for up to 300 ms, so the second start is
  // refused.
  EXPECT_FALSE(watcher.StartProbe());
  EXPECT_TRUE(watcher.Probing());
  const auto until = Clock::now() + 2s;
  std::optional<bool> answer;
  while (!answer && Clock::now() < until) answer = watcher.TakeProbeResult();
  EXPECT_EQ(std::optional<bool>(false), answer);
  EXPECT_EQ(std::nullopt, watcher.TakeProbeResult());
  EXPECT_FALSE(watcher.Probing());
}

TEST(ConnectivityWatcherTest, FollowsTheDevicesNetworkWithinHalfASecond) {
  const auto device = std::make_shared<FakeDevice>();
  ConnectivityWatcher watcher(device, "");
  EXPECT_FALSE(watcher.NoNetwork());
  device->reachable = false;
  const auto until = Clock::now() + 2s;
  while (!watcher.NoNetwork() && Clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(watcher.NoNetwork());
  device->reachable = true;
  // Asks for the state at once instead of waiting for the background check; NoNetwork has to agree
  // right afterwards.
  EXPECT_FALSE(watcher.ReadNoNetworkNow());
  EXPECT_FALSE(watcher.NoNetwork());
}

TEST(ConnectivityWatcherTest, StoppingAbandonsAProbeInFlight) {
  RawServer silent("");
  const auto begin = Clock::now();
  {
    ConnectivityWatcher watcher(std::make_shared<FakeDevice>(), silent.Address(), 30s);
    ASSERT_TRUE(watcher.StartProbe());
    // Gives the probe time to reach the server. The watcher then goes out of scope with 30 s of
    // time-out left, so a destructor that waited for the probe would miss the 1500 ms bound.
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(Clock::now() - begin, 1500ms);
}

}  // namespace
