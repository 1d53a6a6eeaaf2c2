/*
 * Covers remote values on their way from JSON text to disk and back. Parse turns the members of an
 * object into a map of texts, or returns nothing and gives a reason; Save and Load keep such a map
 * in a file. A damaged file doesn't stop the caller: Load warns, moves it aside and returns an
 * empty map.
 */
#include "platform/services/RemoteValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Platform::RemoteValueMap;
using Platform::RemoteValues;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

TEST(RemoteValuesTest, MembersBecomeTextsAndBadAnswersAreRefusedWithAReason) {
  struct Case {
    std::string Json;
    std::optional<RemoteValueMap> Expected;
    std::string Error;
  };
  // One character over the limit. Only that member is left out, and "ok" beside it still counts.
  const std::string huge(RemoteValues::MaxValueLength + 1, '9');
  std::string manyKeys = "{";
  // The <= is meant: it makes MaxKeys + 1 keys, one too many.
  for (std::size_t i = 0; i <= RemoteValues::MaxKeys; ++i) manyKeys += "\"k" + std::to_string(i) + "\":1,";
  // Turns the last comma into the closing brace.
  manyKeys.back() = '}';
  // A whole number of 20 digits fits only a double and so comes back as 1e+20, while 1e400 exceeds
  // even a double and the entire text is refused.
  const Case cases[] = {
      {R"({"bot_count": "90", "kill_feed": false, "bot_reaction_scale": 1.5, "max_revives_per_match": 3})",
       RemoteValueMap{{"bot_count", "90"}, {"bot_reaction_scale", "1.5"}, {"kill_feed", "false"}, {"max_revives_per_match", "3"}},
       ""},
      // JSON-valued keys may come as objects; nulls are "no value".
      {R"({"banner_placements": {"menu": true}, "rate_us": null})", RemoteValueMap{{"banner_placements", R"({"menu":true})"}}, ""},
      // Numbers beyond every type stay texts the typed getters then refuse.
      {R"({"screen_mode": 99999999999999999999, "bot_count": -99999999999})",
       RemoteValueMap{{"bot_count", "-99999999999"}, {"screen_mode", "1e+20"}}, ""},
      {R"({"bot_count": 1e400})", std::nullopt, "not JSON"},
      {R"({"big": ")" + huge + R"(", "ok": "1"})", RemoteValueMap{{"ok", "1"}}, ""},
      {R"({"bot_count": "90")", std::nullopt, "not JSON"},
      {"", std::nullopt, "not JSON"},
      {R"(["bot_count"])", std::nullopt, "a JSON array, not an object"},
      {"42", std::nullopt, "a JSON number, not an object"},
      {manyKeys, std::nullopt, "1001 keys, more than 1000"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<RemoteValueMap> values = RemoteValues::Parse(c.Json, error);
    EXPECT_EQ(c.Expected, values) << c.Json.substr(0, 80);
    EXPECT_EQ(c.Error, error) << c.Json.substr(0, 80);
  }
}

TEST(RemoteValuesTest, SavedValuesLoadBackAndAnUnreadableFileIsKeptAside) {
  TempFolder folder;
  const auto file = folder.Path() / "remote_config.json";
  EXPECT_THAT(RemoteValues::Load(file), IsEmpty());  // none yet, and no warning

  ASSERT_TRUE(RemoteValues::Save(file, {{"bot_count", "90"}}));
  EXPECT_THAT(RemoteValues::Load(file), ElementsAre(Pair("bot_count", "90")));

  // Cut off in the middle, not an object, and an object without "values".
  for (const char* broken : {"{\"values\": {\"bot_count\": ", "[1, 2]", "{\"other\": {}}"}) {
    std::ofstream(file) << broken;
    LogCapture log;
    EXPECT_THAT(RemoteValues::Load(file), IsEmpty());
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("is unreadable; kept aside as")));
    // The broken file must be out of the way, so that the next round, like a later save, starts
    // with a free name.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    aside += entry.path().filename().string().starts_with("remote_config.json.unreadable-") ? 1 : 0;
  }
  // Three files show that the names differ; a repeated name would have overwritten an earlier one.
  EXPECT_EQ(3, aside);
}

}  // namespace
