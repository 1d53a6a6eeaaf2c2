/*
 * Sends real requests to a local services server and checks how the client reports each outcome:
 * the body of a good answer, the status and error text of a failing one, and status 0 when no
 * connection came about. FailWith and DelayMs change the server between requests, so each is set
 * back to 0 before the next step.
 */
#include "platform/http/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/services/ServicesServer.h"

namespace {

using Platform::HttpClient;
using testing::HasSubstr;
using namespace std::chrono_literals;

TEST(HttpClientTest, AnswersStatusesAndRefusals) {
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  server.SetConfig(R"({"a": 1})");
  const std::string url = server.Address("/remote-config");

  const HttpClient::Response ok = HttpClient::Get(url, 2000ms);
  EXPECT_TRUE(ok.Ok);
  EXPECT_EQ(200, ok.Status);
  EXPECT_EQ(R"({"a": 1})", ok.Body);

  server.FailWith = 503;
  const HttpClient::Response failing = HttpClient::Get(url, 2000ms);
  EXPECT_FALSE(failing.Ok);
  EXPECT_EQ(503, failing.Status);
  EXPECT_EQ("HTTP 503", failing.Error);
  server.FailWith = 0;

  server.DelayMs = 1000;
  const auto begin = std::chrono::steady_clock::now();
  const HttpClient::Response slow = HttpClient::Get(url, 200ms);
  EXPECT_FALSE(slow.Ok);
  EXPECT_THAT(slow.Error, HasSubstr("Timeout"));
  // The client has to give up near its own limit of 200 ms, not wait out the server's 1000 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 900ms);
  server.DelayMs = 0;

  // Only the web: an address naming a file or another protocol is never followed.
  for (const char* other : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    const HttpClient::Response refused = HttpClient::Get(other, 500ms);
    EXPECT_FALSE(refused.Ok) << other;
    EXPECT_TRUE(refused.Body.empty()) << other;
  }
  // Port 1 normally has no listener, so the connection is refused.
  const HttpClient::Response closed = HttpClient::Get("http://127.0.0.1:1/", 500ms);
  EXPECT_FALSE(closed.Ok);
  EXPECT_EQ(0, closed.Status);
}

}  // namespace
