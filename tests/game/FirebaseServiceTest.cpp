/*
 * Checks how the typed getters of FirebaseService turn a remote text into a value and when they
 * give the caller's fallback instead. A test puts a text into a fake source under one key and
 * reads it back through a getter. Text that does not parse, a key without a value, a throwing
 * source and no source at all lead to the fallback. The installed source is static state, so the
 * tests that swap it affect later reads in the process.
 */
#include "Services/FirebaseService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteConfigFixture.h"
#include "engine/core/Log.h"

namespace {

using Services::FirebaseService;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

class FirebaseServiceTest : public RemoteConfigFixture {};

// Plain TEST is used, not the fixture, because the first half needs a service with no source
// installed. The last step installs null again, so nothing is left behind.
TEST(FirebaseServiceNoSourceTest, EveryGetterReturnsItsFallbackUntilASourceIsInstalled) {
  EXPECT_FALSE(FirebaseService::RemoteConfigReady());
  EXPECT_EQ(7, FirebaseService::GetInt("k", 7));
  EXPECT_EQ(2.5f, FirebaseService::GetFloat("k", 2.5f));
  EXPECT_TRUE(FirebaseService::GetBool("k", true));
  EXPECT_FALSE(FirebaseService::GetBool("k", false));
  EXPECT_EQ("dflt", FirebaseService::GetString("k", "dflt"));
  EXPECT_THAT(FirebaseService::GetInts("k", {1, 2}), ElementsAre(1, 2));

  auto source = std::make_shared<FakeRemoteSource>();
  source->Set("k", "9");
  FirebaseService::SetRemoteSource(source);
  EXPECT_TRUE(FirebaseService::RemoteConfigReady());
  EXPECT_EQ(9, FirebaseService::GetInt("k", 7));

  FirebaseService::SetRemoteSource(nullptr);
  EXPECT_FALSE(FirebaseService::RemoteConfigReady());
  EXPECT_EQ(7, FirebaseService::GetInt("k", 7));
}

TEST_F(FirebaseServiceTest, KeyWithoutServerValueGivesFallback) {
  // The source holds a different key, so the fallback comes from the missing "k" and not from an
  // empty source.
  Remote->Set("other", "1");
  EXPECT_EQ(7, FirebaseService::GetInt("k", 7));
  EXPECT_EQ(2.5f, FirebaseService::GetFloat("k", 2.5f));
  EXPECT_TRUE(FirebaseService::GetBool("k", true));
  EXPECT_EQ("dflt", FirebaseService::GetString("k", "dflt"));
  EXPECT_THAT(FirebaseService::GetInts("k", {1, 2}), ElementsAre(1, 2));
}

TEST_F(FirebaseServiceTest, GetIntParsesWholeNumbersAndClampsTo32Bits) {
  struct Case {
    const char* Text;
    int Expected;
  };
  // There are two limits. 2147483648 still fits 64 bits and is clamped to IntMax, while
  // 9223372036854775808 does not and counts as unreadable. The fallback -1 appears as no case's
  // parsed value, so it marks a refused text clearly.
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {"+5", 5},
      {" 12\t", 12},
      {"0", 0},
      {"2147483647", IntMax},
      {"2147483648", IntMax},
      {"-2147483649", IntMin},
      {"9223372036854775807", IntMax},
      {"-9223372036854775808", IntMin},
      // Not a 64-bit integer at all, or not a number in the invariant culture.
      {"9223372036854775808", -1},
      {"1.5", -1},
      {"1e3", -1},
      {"1,000", -1},
      {"0x10", -1},
      {"12abc", -1},
      {"abc", -1},
      {"", -1},
      {"+", -1},
      {"+-5", -1},
      {"--5", -1},
      {"1 2", -1},
  };
  for (const Case& c : cases) {
    Remote->Set("k", c.Text);
    EXPECT_EQ(c.Expected, FirebaseService::GetInt("k", -1)) << '"' << c.Text << '"';
  }
}

TEST_F(FirebaseServiceTest, GetFloatParsesInvariantRealsAndRefusesNonFinite) {
  struct Case {
    const char* Text;
    float Expected;
  };
  // Unlike GetInt, nothing is clamped: 1e39 is a valid double but exceeds the largest float (about
  // 3.4e38), so it gives the fallback.
  const Case cases[] = {
      {"1.5", 1.5f},
      {"-0.25", -0.25f},
      {"+2", 2.0f},
      {" 3 ", 3.0f},
      {".5", 0.5f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {"0.1", 0.1f},
      // A decimal comma, group separators, words and values with no finite float.
      {"1,5", -1.0f},
      {"1 000", -1.0f},
      {"abc", -1.0f},
      {"", -1.0f},
      {"1.5x", -1.0f},
      {"inf", -1.0f},
      {"-infinity", -1.0f},
      {"nan", -1.0f},
      {"1e39", -1.0f},
      {"1e400", -1.0f},
  };
  for (const Case& c : cases) {
    Remote->Set("k", c.Text);
    EXPECT_EQ(c.Expected, FirebaseService::GetFloat("k", -1.0f)) << '"' << c.Text << '"';
  }
}

TEST_F(FirebaseServiceTest, GetBoolKnowsTheServiceFormsInAnyCase) {
  for (const char* text : {"1", "true", "t", "yes", "y", "on", "TRUE", "Yes", "On", "T"}) {
    Remote->Set("k", text);
    EXPECT_TRUE(FirebaseService::GetBool("k", false)) << '"' << text << '"';
  }
  // The empty text is a served value meaning false, not a missing one. The fallback is the
  // opposite of the expected answer, so returning it would fail.
  for (const char* text : {"0", "false", "f", "no", "n", "off", "", "FALSE", "No", "OFF", "F"}) {
    Remote->Set("k", text);
    EXPECT_FALSE(FirebaseService::GetBool("k", true)) << '"' << text << '"';
  }
  // Whole-text matches only: nothing is trimmed and no prefix counts.
  for (const char* text : {"2", "-1", "maybe", " true", "yes ", "yess", "of", "truefalse", "1.0"}) {
    Remote->Set("k", text);
    // Asking with both fallbacks shows that the text was not recognised: the answer follows the
    // fallback each time.
    EXPECT_TRUE(FirebaseService::GetBool("k", true)) << '"' << text << '"';
    EXPECT_FALSE(FirebaseService::GetBool("k", false)) << '"' << text << '"';
  }
}

TEST_F(FirebaseServiceTest, GetStringReturnsTheServerTextUnchanged) {
  // An empty server text is returned as it is and does not bring in the fallback.
  for (const char* text : {"hello", " padded ", "{\"a\": 1}", ""}) {
    Remote->Set("k", text);
    EXPECT_EQ(text, FirebaseService::GetString("k", "dflt"));
  }
}

TEST_F(FirebaseServiceTest, GetIntsLaysParsedPiecesOverTheDefaults) {
  struct Case {
    const char* Text;
    std::vector<int> Defaults;
    std::vector<int> Expected;
  };
  // The defaults fix the length, and each piece replaces the number at its own position if it
  // parses. "1,x,5" over 1, 2, 3 gives 1, 2, 5, and the surplus pieces of "4,5,6,7" are ignored. A
  // piece beyond 32 bits is not clamped as in GetInt: 2147483648 leaves the default 1.
  const Case cases[] = {
      {"90", {74, 74}, {90, 74}},
      // Read as sent: a reader such as the bot count clamps to its own range afterwards.
      {"500,-3", {74, 74}, {500, -3}},
      {"1,x,5", {1, 2, 3}, {1, 2, 5}},
      {",7", {1, 2}, {1, 7}},
      {"5,", {1, 2}, {5, 2}},
      {"1,,3", {7, 8, 9}, {1, 8, 3}},
      {"0", {1, 2, 3}, {0, 2, 3}},
      {"4,5,6,7", {1, 2}, {4, 5}},
      {" 8 ,\t9 ", {1, 2}, {8, 9}},
      {"+3,-4", {1, 2}, {3, -4}},
      {"2147483648,1.5,9", {1, 2, 3}, {1, 2, 9}},
      {"", {1, 2}, {1, 2}},
      {"junk", {1, 2}, {1, 2}},
      {"1,2", {}, {}},
  };
  for (const Case& c : cases) {
    Remote->Set("k", c.Text);
    const std::vector<int> defaults = c.Defaults;
    EXPECT_THAT(FirebaseService::GetInts("k", defaults), ElementsAreArray(c.Expected)) << '"' << c.Text << '"';
    // The getter must work on its own copy, so the caller's list is compared afterwards.
    EXPECT_EQ(c.Defaults, defaults);
  }
}

TEST_F(FirebaseServiceTest, ThrowingSourceIsWarnedAndGivesFallback) {
  std::vector<std::string> warnings;
  Engine::Log::SetSink([&warnings](Engine::Log::Level level, std::string_view line) {
    if (level == Engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  Remote->Fail("k", "store closed");

  EXPECT_EQ(7, FirebaseService::GetInt("k", 7));
  EXPECT_EQ(2.5f, FirebaseService::GetFloat("k", 2.5f));
  EXPECT_TRUE(FirebaseService::GetBool("k", true));
  EXPECT_EQ("dflt", FirebaseService::GetString("k", "dflt"));
  EXPECT_THAT(FirebaseService::GetInts("k", {1, 2}), ElementsAre(1, 2));
  // The sink holds a reference to the local vector, so it has to be removed before the vector goes
  // out of scope.
  Engine::Log::SetSink({});

  // Five reads give five warnings: each failed read reports itself, even for the same key.
  ASSERT_EQ(5u, warnings.size());
  for (const std::string& line : warnings) {
    EXPECT_EQ("[Firebase] Remote Config value 'k' unreadable: store closed", line);
  }
}

TEST_F(FirebaseServiceTest, SourceThrowingSomethingElseIsCaughtToo) {
  class OddSource : public Services::RemoteValueSource {
   public:
    // An int is not a std::exception and carries no message, so the service needs a catch-all
    // handler and a fixed text for it.
    std::optional<std::string> ServerValue(std::string_view) override { throw 42; }
  };
  std::vector<std::string> warnings;
  Engine::Log::SetSink([&warnings](Engine::Log::Level, std::string_view line) { warnings.emplace_back(line); });
  FirebaseService::SetRemoteSource(std::make_shared<OddSource>());

  EXPECT_EQ(7, FirebaseService::GetInt("bot_count", 7));
  Engine::Log::SetSink({});
  EXPECT_THAT(warnings, ElementsAre("[Firebase] Remote Config value 'bot_count' unreadable: unknown error"));
}

// A source swapped from another thread while the main thread reads: every read sees either the
// old source or the new one, and a replaced source stays alive until its read has finished.
TEST_F(FirebaseServiceTest, InstallingFromAnotherThreadIsSafeWhileReading) {
  std::atomic<bool> done = false;
  std::thread installer([&done] {
    while (!done) {
      auto source = std::make_shared<FakeRemoteSource>();
      source->Set("k", "2");
      // The value is set before the source is installed, so the reading thread never meets a
      // source that is still being filled.
      FirebaseService::SetRemoteSource(std::move(source));
      FirebaseService::SetRemoteSource(nullptr);
    }
  });
  for (int i = 0; i < 20000; ++i) {
    const int value = FirebaseService::GetInt("k", 1);
    // 1 is the fallback, read while no source is installed, and 2 comes from a source. Either is
    // right at any moment, since the threads are not in step.
    ASSERT_TRUE(value == 1 || value == 2) << value;
  }
  done = true;
  // The thread uses the local flag by reference, so it must end before this function returns.
  installer.join();
}

}  // namespace
