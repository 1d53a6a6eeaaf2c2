/*
 * Feeds text to SettingsFile::Parse and checks the Contents it returns: values kept in Entries,
 * values dropped in Skipped, and in Refusal the reason a whole text was turned down. A value that
 * fits no int, float or string costs just its own key, while broken syntax, a non-object or too
 * much nesting leaves no entries. The last test goes from Values through Format and back through
 * Parse, so writer and reader must agree.
 */
#include "engine/core/SettingsFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

namespace Engine {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The enclosing object counts as a level too, so Nested(63) sits exactly on the limit of 64 and
// Nested(64) is the first text past it.
std::string Nested(int levels) { return "{\"k\": " + std::string(levels, '[') + std::string(levels, ']') + "}"; }

std::string KeysOf(const SettingsFile::Contents& contents) {
  std::string keys;
  for (const auto& [key, value] : contents.Entries) keys += key + " ";
  return keys;
}

std::string SkippedKeysOf(const SettingsFile::Contents& contents) {
  std::string keys;
  for (const auto& dropped : contents.Skipped) keys += dropped.Key + " ";
  return keys;
}

TEST(SettingsFileTest, ValuesTheStoreCannotHoldAreDroppedAndTheOthersKept) {
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
    std::string skipped;
    const char* description;  // of the first dropped value
  };
  // Text sizes count raw bytes, so the escaped quote in the bad-byte case counts as two of the 5.
  // Array sizes include deeper values: the outermost of 63 nested arrays holds 62. In the
  // duplicate case the later [3] also removes the earlier, readable 2.
  const Case cases[] = {
      {"number beyond any real", R"({"a": 1e400, "b": 5})", "b ", "a ", "a number of 5 characters"},
      {"negative number beyond any real", R"({"b": 5, "a": -1e400})", "b ", "a ", "a number of 6 characters"},
      {"number beyond float", R"({"a": 1e300, "b": 3.4028235e+38})", "b ", "a ", "beyond the float range"},
      {"integers beyond int", R"({"a": 2147483648, "c": -2147483649, "d": 18446744073709551616, "b": 2147483647})", "b ",
       "a c d ", "beyond the int range"},
      {"text with a bad byte", "{\"a\": \"x\\\"y\xff\", \"b\": \"ok\"}", "b ", "a ", "a text of 5 bytes that cannot be read"},
      {"text with a raw control character", "{\"a\": \"x\x01y\", \"b\": 1}", "b ", "a ", "a text of 3 bytes"},
      {"wrong types", R"({"a": true, "c": null, "d": [1, [2]], "e": {"x": 1}, "b": -4})", "b ", "a c d e ", "a true or false"},
      {"bad byte inside a nested value", "{\"a\": [\"\xfe\", 2], \"b\": 0.5}", "b ", "a ", "an array of 2 values"},
      {"deep but within the limit", Nested(SettingsFile::MaxDepth - 1), "", "k ", "an array of 62 values"},
      {"later duplicate wins", R"({"b": 1, "a": 2, "a": [3]})", "b ", "a ", "an array of 1 value"},
  };
  for (const Case& c : cases) {
    const SettingsFile::Contents contents = SettingsFile::Parse(c.text);
    EXPECT_THAT(contents.Refusal, IsEmpty()) << c.name;
    EXPECT_EQ(KeysOf(contents), c.kept) << c.name;
    EXPECT_EQ(SkippedKeysOf(contents), c.skipped) << c.name;
    // Guards the index below, so that a Parse that dropped nothing fails the comparison above
    // instead of reading past the end.
    if (!contents.Skipped.empty()) {
      EXPECT_THAT(contents.Skipped[0].Description, HasSubstr(c.description)) << c.name;
    }
  }
}

TEST(SettingsFileTest, KeptValuesHaveTheirTypesAndLimits) {
  // 3.4028235e+38 as a double lies slightly above FLT_MAX and rounds to it as a float, so a range
  // check on the unrounded double would drop it.
  const auto contents = SettingsFile::Parse(R"({"max": 2147483647, "min": -2147483648, "top": 3.4028235e+38, "s": "Zoë"})");
  EXPECT_EQ(std::get<int>(contents.Entries.at("max")), INT_MAX);
  EXPECT_EQ(std::get<int>(contents.Entries.at("min")), INT_MIN);
  EXPECT_EQ(std::get<float>(contents.Entries.at("top")), FLT_MAX);
  EXPECT_EQ(std::get<std::string>(contents.Entries.at("s")), "Zoë");
}

TEST(SettingsFileTest, FilesThatAreNoSettingsObjectAreRefusedWhole) {
  struct Case {
    const char* name;
    std::string text;
    const char* refusal;
  };
  const Case cases[] = {
      {"empty", "", "is not valid JSON"},
      {"truncated", R"({"a": 1, "b": "tru)", "is not valid JSON"},
      {"NaN", R"({"a": NaN, "b": "x"})", "is not valid JSON"},
      {"bad byte outside a text", "{\"a\": 1, \xff \"b\": 2}", "is not valid JSON"},
      {"bad byte in a key", "{\"a\xff\": 1}", "is not valid JSON"},
      {"an array", "[1, 2]", "is not a JSON object"},
      {"a number", "12", "is not a JSON object"},
      {"just past the depth limit", Nested(SettingsFile::MaxDepth), "deeper than 64"},
      {"very deep", Nested(100000), "deeper than 64"},
      {"too many unreadable values", "{" + [] {
         // A few out-of-range numbers are dropped one by one, but forty in one object get the text
         // refused, although its last entry is readable.
         std::string many;
         for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\": 1e999, ";
         return many;
       }() + "\"z\": 1}",
       "is not valid JSON"},
  };
  for (const Case& c : cases) {
    const SettingsFile::Contents contents = SettingsFile::Parse(c.text);
    EXPECT_THAT(contents.Refusal, HasSubstr(c.refusal)) << c.name;
    EXPECT_THAT(contents.Entries, IsEmpty()) << c.name;
  }
}

TEST(SettingsFileTest, FormatReadsBackToTheSameValues) {
  // One third must be written in its short float form, not widened to a double. The whole 2.0f
  // must keep its ".0", or it would come back as an int and the values would differ.
  SettingsFile::Values values{{"i", INT_MIN}, {"f", 2.0f}, {"t", 1.0f / 3.0f}, {"s", std::string("a\"\\\n🐍")}, {"", 0}};
  const std::string text = SettingsFile::Format(values);
  const SettingsFile::Contents contents = SettingsFile::Parse(text);
  EXPECT_THAT(contents.Refusal, IsEmpty());
  EXPECT_THAT(contents.Skipped, IsEmpty());
  EXPECT_EQ(contents.Entries, values);
  EXPECT_THAT(text, HasSubstr("\"f\": 2.0"));
  EXPECT_THAT(text, Not(HasSubstr("0.3333333432674408")));
}

}  // namespace
}  // namespace Engine
