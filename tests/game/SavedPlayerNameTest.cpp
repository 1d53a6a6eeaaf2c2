/*
 * Checks how a typed player name is cleaned and that the same cleaning applies when a name is
 * written to the settings and when it is read back. The settings are shared by the whole process,
 * so the fixture resets that state before and after each test.
 */
#include "UI/SavedPlayerName.h"

#include <gtest/gtest.h>

#include <string>

#include "Settings/PlayerPrefsKeys.h"
#include "ProcessState.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using UI::SavedPlayerName;

class SavedPlayerNameTest : public ::testing::Test {
 protected:
  SavedPlayerNameTest() { ResetProcessState(); }
  ~SavedPlayerNameTest() override { ResetProcessState(); }
};

TEST_F(SavedPlayerNameTest, NamesAreTrimmedLimitedAndKeptValid) {
  struct Case {
    const char* what;
    std::string typed;
    std::string kept;
  };
  // The length limit counts characters: sixteen two-byte letters stay although they take 32 bytes.
  // Trimming is needed again after the cut, because in "abcdefghijklmno pq" the sixteenth
  // character is the blank. In the malformed case only \xC3 goes, since the "(" after it is no
  // continuation byte but a valid character. The control-character literal is split because \x01b
  // would be read as one longer hex escape.
  const Case cases[] = {
      {"plain", "zero12", "zero12"},
      {"surrounding blanks", "  \tAnna Lee \n", "Anna Lee"},
      {"all blank", "   ", ""},
      {"UTF-8 kept whole", "Zoë 🐍 Łódź", "Zoë 🐍 Łódź"},
      {"cut at 16 characters, not bytes", "ééééééééééééééééé", "éééééééééééééééé"},
      {"cut, then trimmed", "abcdefghijklmno pq", "abcdefghijklmno"},
      {"malformed bytes dropped", "ab\xC3(cd\xFF", "ab(cd"},
      {"control characters dropped", "a\x01" "b\x7F" "c", "abc"},
      {"a real replacement character stays", "a\xEF\xBF\xBD", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedPlayerName::Clean(c.typed), c.kept) << c.what;
}

TEST_F(SavedPlayerNameTest, TheNameSurvivesARestartAndADamagedValueReadsClean) {
  EXPECT_EQ(SavedPlayerName::Read(), "") << "nothing stored";
  SavedPlayerName::Write("  Marta  ");
  // The raw stored value is read to show that trimming happens on writing.
  EXPECT_EQ(Engine::PlayerPrefs::GetString(Settings::PlayerPrefsKeys::PlayerName.Name, "?"), "Marta");
  EXPECT_EQ(SavedPlayerName::Read(), "Marta");

  // As a hand-edited settings file could hold it: padded, with a control character, far too long.
  Engine::PlayerPrefs::SetString(Settings::PlayerPrefsKeys::PlayerName.Name, "  Bo\ab" + std::string(40, 'x'));
  // Blanks and the bell character (\a) do not use up the limit: "Bob" and 13 x make 16.
  EXPECT_EQ(SavedPlayerName::Read(), "Bob" + std::string(13, 'x'));
}

}  // namespace
