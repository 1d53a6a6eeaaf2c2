// Push messages from the development services server to the desktop push service, over real
// HTTP on 127.0.0.1: the server's push address, the long poll, each message once, and servers
// that answer badly, slowly or not at all.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "platform/http/HttpClient.h"
#include "platform/push/DesktopPushMessaging.h"
#include "platform/push/PushServerPoller.h"
#include "platform/services/ServicesServer.h"
#include "tests/support/LogCapture.h"

namespace {

using Platform::DesktopPushMessaging;
using Platform::HttpClient;
using Platform::PushMessage;
using Platform::PushServerPoller;
using testing::HasSubstr;
using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

// Waits (wall clock) until `done` holds or `limit` passed; its last answer.
template <typename Done>
bool Eventually(Done done, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock can't jump when the system time is changed, which would stretch or cut the
  // wait.
  const auto until = Clock::now() + limit;
  // The condition is asked before the time, so it is tried at least once, even with a limit of
  // zero.
  while (!done()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

long Post(const Platform::ServicesServer& server, const std::string& body) {
  return HttpClient::Post(server.Address("/push"), body, "application/json", 2000ms).Status;
}

// The desktop push service of one installation (its folder), started and subscribed to "all" as
// the game does, polling `url`; it collects what it is handed.
class Device {
 public:
  // The folder holds the token and the position reached on the server. Two devices made one after
  // the other on the same folder therefore stand for two launches of one installation.
  Device(const TempFolder& folder, const std::string& url) {
    DesktopPushMessaging::Options options{folder / "push.json", {}, false, false, {}};
    options.Server = {url, 2000ms, 50ms, 200ms};
    push = std::make_unique<DesktopPushMessaging>(std::move(options));
    push->Start(
        [this](const std::string& t) {
          // Messages come in while a test is already reading, so the handlers and the getters
          // share one mutex.
          std::lock_guard lock(mutex);
          token = t;
        },
        [this](const PushMessage& message) {
          std::lock_guard lock(mutex);
          received.push_back(message);
        });
    push->SubscribeToTopic("all", nullptr);
    // Waits for the token and the subscription, so that a test can post to "all" or ask for
    // Token() as soon as the constructor returns.
    push->Flush();
  }
  // The service first: its last batch may still reach the handlers.
  ~Device() { push.reset(); }
  // Hands out a copy, so callers can walk through it without the lock while more messages arrive.
  std::vector<PushMessage> Received() const {
    std::lock_guard lock(mutex);
    return received;
  }
  // Takes no lock of its own: Received() locks the mutex, and std::mutex must not be locked twice
  // by the same thread.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const PushMessage& message : Received()) titles.push_back(message.Title);
    return titles;
  }
  std::string Token() const {
    std::lock_guard lock(mutex);
    return token;
  }

  // Members are destroyed in reverse order, so this one would go last, after the mutex and the
  // list its handlers write to. That is why the destructor resets it by hand.
  std::unique_ptr<DesktopPushMessaging> push;

 private:
  mutable std::mutex mutex;
  std::string token;
  std::vector<PushMessage> received;
};

TEST(PushServerDeliveryTest, APostedMessageReachesTheRunningGameAtOnceAndOnlyWhereItIsAddressed) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  TempFolder folder;
  Device device(folder, server.Address("/push"));
  std::this_thread::sleep_for(300ms);  // the device's request is now held open on the server

  // Taken before the post, so the 500 ms below cover the post as well as the delivery.
  const auto postedAt = Clock::now();
  // This names neither topic nor token and still reaches the device, which is subscribed only to
  // "all".
  ASSERT_EQ(Post(server, R"({"title": "Weekend event", "body": "Double food!", "data": {"event": "double", "n": 2}})"), 200);
  ASSERT_TRUE(Eventually([&] { return device.Received().size() == 1; }));
  EXPECT_LT(Clock::now() - postedAt, 500ms) << "a long poll answers when the message comes, not at its next round";
  const PushMessage message = device.Received()[0];
  EXPECT_EQ(message.Title, "Weekend event");
  EXPECT_EQ(message.Body, "Double food!");
  EXPECT_EQ(message.Data.at("event"), "double");
  EXPECT_EQ(message.Data.at("n"), "2");
  EXPECT_FALSE(message.NotificationOpened);

  // The two messages for others are posted before the one for this device. Had they been delivered
  // by mistake, they would stand before "just you" in the list.
  ASSERT_EQ(Post(server, R"({"title": "elsewhere", "topic": "beta"})"), 200);
  ASSERT_EQ(Post(server, R"({"title": "someone else", "token": "not-this-device"})"), 200);
  ASSERT_EQ(Post(server, R"({"title": "just you", "opened": true, "token": ")" + device.Token() + "\"}"), 200);
  ASSERT_TRUE(Eventually([&] { return device.Received().size() == 2; }));
  // Gives a stray message some time to turn up before the list is compared.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(device.Titles(), (std::vector<std::string>{"Weekend event", "just you"}));
  EXPECT_TRUE(device.Received()[1].NotificationOpened);
}

TEST(PushServerDeliveryTest, EachMessageArrivesOnceAcrossLaunchesAndANewServerRunStartsAfresh) {
  TempFolder folder;
  auto server = std::make_unique<Platform::ServicesServer>(Platform::ServicesServer::Options{});
  ASSERT_TRUE(server->Start());
  const std::string url = server->Address("/push");
  // No device exists yet, so the server has to keep the message until the first one asks.
  ASSERT_EQ(Post(*server, R"({"title": "before the first launch"})"), 200);
  {
    Device device(folder, url);
    ASSERT_TRUE(Eventually([&] { return device.Received().size() == 1; }));
  }
  ASSERT_EQ(Post(*server, R"({"title": "while the game was closed"})"), 200);
  {
    Device device(folder, url);
    ASSERT_TRUE(Eventually([&] { return !device.Received().empty(); }));
    // A message repeated from the first launch would need a moment to arrive; without this wait
    // the check could pass too early.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(device.Titles(), std::vector<std::string>{"while the game was closed"});
  }
  // The server started again numbers from 1: its first message is new to the device.
  const int port = server->Port();
  // The old server has to give up the port before the new one can take it, and the port has to
  // stay the same because the device's address contains it.
  server.reset();
  server = std::make_unique<Platform::ServicesServer>(Platform::ServicesServer::Options{.Port = port, .ConfigFile = {}, .OnEvent = {}, .OnPush = {}});
  ASSERT_TRUE(server->Start());
  // This gets number 1 again, while the device has stored position 2 from the earlier run.
  // Comparing the numbers alone would drop it as already seen, so the run has to be compared too.
  ASSERT_EQ(Post(*server, R"({"title": "from the new run"})"), 200);
  Device device(folder, url);
  ASSERT_TRUE(Eventually([&] { return !device.Received().empty(); }));
  EXPECT_EQ(device.Titles(), std::vector<std::string>{"from the new run"});
}

TEST(PushServerDeliveryTest, ADamagedStoredPositionStartsAfresh) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(Post(server, R"({"title": "waiting"})"), 200);
  // In turn: a run name that would change the request's query, a name that isn't text, a negative
  // position, one beyond the integer range, and something that is no object. Put into the address
  // unchecked, the first could ask for messages after 999 and so miss the waiting one.
  for (const char* cursor : {R"({"server": "x&after=999", "after": 0})", R"({"server": 5, "after": 0})", R"({"server": "run", "after": -4})",
                             R"({"server": "run", "after": 1e300})", R"("neither")"}) {
    TempFolder folder;
    folder.Write("push.json", std::string(R"({"server_cursor": )") + cursor + "}");
    Device device(folder, server.Address("/push"));
    EXPECT_TRUE(Eventually([&] { return device.Titles() == std::vector<std::string>{"waiting"}; })) << cursor;
  }
}

TEST(PushServerDeliveryTest, TheServerRefusesWhatIsNotAPushMessage) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  struct Case {
    std::string body;
    long status;
  };
  // 400 stands for a malformed message and 413 for one that is too large, here through a title of
  // 5000 characters. A title is not required: a body alone is accepted.
  const Case cases[] = {
      {"not json", 400},
      {"[]", 400},
      {"{}", 400},
      {R"({"title": 5})", 400},
      {R"({"title": "t", "data": [1]})", 400},
      {R"({"title": "t", "opened": "yes"})", 400},
      {R"({"title": "t", "topic": ""})", 400},
      {R"({"title": "t", "token": 7})", 400},
      {R"({"title": ")" + std::string(5000, 'x') + "\"}", 413},
      {R"({"body": "only a body"})", 200},
  };
  for (const Case& c : cases) EXPECT_EQ(Post(server, c.body), c.status) << c.body.substr(0, 40);
  // The last number has 20 digits and exceeds 64 bits, so it must be refused and not wrap around
  // to a valid position.
  for (const char* query : {"?after=x", "?after=-1", "?wait=1.5", "?after=99999999999999999999"}) {
    EXPECT_EQ(HttpClient::Get(server.Address("/push") + query, 2000ms).Status, 400) << query;
  }
}

// Calls ReadAnswer directly with made-up bodies, which needs neither a server nor a device.
TEST(PushServerDeliveryTest, AnswersThatAreNotTheServersAreRefusedAndBadMessagesSkipped) {
  struct Case {
    const char* name;
    std::string body;
    bool ok;
    std::vector<std::string> titles;
    long long after;
  };
  const std::string run = R"("server": "run1", )";
  // All cases start at run1, position 3. In "seen ones dropped", id 2 is not above 3 and goes,
  // while id 5 is delivered and becomes the position. In "bad ones skipped" only id 9 is
  // delivered, yet the position moves past 6 to 8 too, so they aren't asked for again. "another
  // run" starts over, so id 1 is new. The huge value is the largest unsigned 64-bit number, too
  // big for a signed position.
  const Case cases[] = {
      {"not json", "<html>", false, {}, 3},
      {"no list", R"({"server": "run1", "last": 4})", false, {}, 3},
      {"bad run id", R"({"server": "a b", "last": 4, "messages": []})", false, {}, 3},
      {"negative last", "{" + run + R"("last": -1, "messages": []})", false, {}, 3},
      {"huge last", "{" + run + R"("last": 18446744073709551615, "messages": []})", false, {}, 3},
      {"nothing new", "{" + run + R"("last": 3, "messages": []})", true, {}, 3},
      {"seen ones dropped", "{" + run + R"("last": 5, "messages": [{"id": 2, "topic": "all", "title": "old"},
                                            {"id": 5, "topic": "all", "title": "new"}]})",
       true, {"new"}, 5},
      {"bad ones skipped", "{" + run + R"("last": 9, "messages": [5, {"topic": "all", "title": "no id"},
            {"id": 6, "title": "no address"}, {"id": 7, "topic": "all", "token": "t", "title": "both"},
            {"id": 8, "topic": "all", "title": 3}, {"id": 9, "topic": "all", "title": "good"}]})",
       true, {"good"}, 9},
      {"another run", R"({"server": "run2", "last": 1, "messages": [{"id": 1, "token": "t", "title": "again"}]})", true, {"again"}, 1},
  };
  for (const Case& c : cases) {
    PushServerPoller::Cursor cursor{"run1", 3};
    std::vector<PushServerPoller::Delivery> messages;
    std::string error;
    LogCapture quiet;
    EXPECT_EQ(PushServerPoller::ReadAnswer(c.body, messages, cursor, error), c.ok) << c.name;
    std::vector<std::string> titles;
    for (const auto& delivery : messages) titles.push_back(delivery.Message.Title);
    EXPECT_EQ(titles, c.titles) << c.name;
    // A refused answer has to leave the position at 3, or messages not yet delivered would be
    // passed over.
    EXPECT_EQ(cursor.After, c.after) << c.name;
  }
}

// A server that answers the device's requests with bodies from a script, one per request.
class ScriptedServer {
 public:
  // `answers` must not be empty, since the index is limited to size() - 1.
  explicit ScriptedServer(std::vector<std::pair<int, std::string>> answers) : script(std::move(answers)) {
    server.Get("/push", [this](const httplib::Request&, httplib::Response& response) {
      // The counter is atomic because the server may handle requests on several threads; each
      // request takes its own turn.
      const std::size_t turn = requests++;
      // Past the end the last answer repeats: with four answers, the fifth request has turn 4 and
      // gets index 3 again.
      const auto& [status, body] = script[std::min(turn, script.size() - 1)];
      response.status = status;
      response.set_content(body, "application/json");
    });
    // Binding comes before the thread starts, so the port is known for Url(). The constructor then
    // returns only once the server runs, so a first request is not refused.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ScriptedServer() {
    // stop() makes listen_after_bind return, which lets the join finish. Destroying a thread that
    // was not joined would end the program.
    server.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/push"; }
  std::atomic<std::size_t> requests{0};

 private:
  std::vector<std::pair<int, std::string>> script;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

TEST(PushServerDeliveryTest, ADeviceSurvivesAMisbehavingServerAndWarnsOncePerRunOfFailures) {
  const std::string good = R"({"server": "run1", "last": 1, "messages": [{"id": 1, "topic": "all", "title": "at last"}]})";
  // Three different failures in a row, an error status, a body that isn't JSON and one with the
  // wrong members, then a good answer.
  ScriptedServer server({{500, "down"}, {200, "garbage"}, {200, R"({"server": 1})"}, {200, good}});
  LogCapture log;
  TempFolder folder;
  Device device(folder, server.Url());
  ASSERT_TRUE(Eventually([&] { return !device.Received().empty(); }));
  EXPECT_EQ(device.Titles(), std::vector<std::string>{"at last"});
  EXPECT_GE(server.requests.load(), 4u);
  int failures = 0;
  for (const std::string& line : log.Warnings()) failures += line.find("Push messages from") != std::string::npos ? 1 : 0;
  // The three failures follow one another without a success between them, so they count as one run
  // and give one warning.
  EXPECT_EQ(failures, 1);
  // Asked repeatedly, because the line about the recovery may be logged after the message was
  // handed over.
  EXPECT_TRUE(Eventually([&] {
    for (const std::string& line : log.Infos()) {
      if (line.find("arrive again") != std::string::npos) return true;
    }
    return false;
  }));
  // The last answer repeats: a server that holds nothing open is asked about once a second.
  const std::size_t before = server.requests.load();
  // At one request a second, 1500 ms see one or two; the limit of three leaves room for a slow
  // machine.
  std::this_thread::sleep_for(1500ms);
  EXPECT_LE(server.requests.load() - before, 3u);
}

TEST(PushServerDeliveryTest, QuittingEndsARequestHeldOpenAtOnceAndAMissingServerIsRetriedQuietly) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  TempFolder folder;
  auto device = std::make_unique<Device>(folder, server.Address("/push"));
  // Time for the device's request to reach the server and be held there, so that the reset below
  // has an open one to break off.
  std::this_thread::sleep_for(300ms);
  auto begin = Clock::now();
  device.reset();
  EXPECT_LT(Clock::now() - begin, 500ms);

  LogCapture log;
  TempFolder other;
  device = std::make_unique<Device>(other, "http://127.0.0.1:1/push");
  // Long enough for the connection to fail more than once, which makes the single warning below
  // meaningful.
  std::this_thread::sleep_for(600ms);  // several retries
  begin = Clock::now();
  device.reset();
  EXPECT_LT(Clock::now() - begin, 500ms);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_THAT(log.Warnings()[0], HasSubstr("[FCM] Push messages from http://127.0.0.1:1/push failed"));
}

TEST(PushServerDeliveryTest, StoppingTheServerAnswersTheRequestsItHoldsOpen) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  std::atomic<bool> answered{false};
  std::thread device([&] {
    // The server may hold this for 30 seconds and the client waits 40, so an end within 2 seconds
    // has to come from Stop().
    HttpClient::Get(server.Address("/push?wait=30"), 40000ms);
    answered = true;
  });
  // Lets the request arrive first; otherwise Stop() would find nothing held open.
  std::this_thread::sleep_for(200ms);
  const auto begin = Clock::now();
  server.Stop();
  device.join();
  EXPECT_TRUE(answered);
  EXPECT_LT(Clock::now() - begin, 2000ms);
}

}  // namespace
