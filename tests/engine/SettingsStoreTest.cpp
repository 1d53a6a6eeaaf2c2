/*
 * Runs SettingsStore against real files in a temporary folder and compares what it answers, what
 * it leaves on disk and what it logs. A store loads its file when constructed, serves reads and
 * writes from memory, and reaches the disk again on Save, which completes a temporary file and
 * then puts it in place of the old one. Many tests therefore save with one store and read with a
 * second, so that the values must have passed through the file. Damaged files are moved aside
 * rather than lost, and the captured warnings show how often the user is told.
 */
#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Binary mode keeps the bytes exact for the byte-for-byte comparisons. A file that cannot be
// opened reads as an empty string, so tests that care about existence check it separately.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are flushed before a store opens the file.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Directory order is unspecified, so the paths are sorted to let tests index them: "settings.json"
// comes before "settings.json.corrupt-..." because it is a prefix of it.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Each test works in a fresh folder of its own and captures the log's warnings.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink may be called from several threads at once in the concurrency test, hence the lock.
    // Levels other than Warning are ignored, so the counts in the tests are counts of warnings
    // alone.
    Log::SetSink([this](Log::Level level, std::string_view line) {
      std::lock_guard lock(logMutex);
      if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
  }

  // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
  void TearDown() override { Log::SetSink({}); }

  // Returns a copy made under the lock, so callers can loop over it or index it while the log goes
  // on adding lines.
  std::vector<std::string> Warnings() {
    std::lock_guard lock(logMutex);
    return warnings;
  }

  // Members are initialised in this order: folder needs scratch, and file needs folder. Being
  // first also means scratch is destroyed last.
  const TempFolder scratch;
  const fs::path folder = scratch.Path();
  const fs::path file = folder / "settings.json";
  // Guards warnings. It is not recursive, so Warnings() must not be called while it is held.
  std::mutex logMutex;
  std::vector<std::string> warnings;
};

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreWithoutWarnings) {
  SettingsStore store(file);
  EXPECT_FALSE(store.HasKey("best_score"));
  EXPECT_EQ(store.GetInt("best_score", 7), 7);
  EXPECT_EQ(store.GetFloat("rating", 0.15f), 0.15f);
  EXPECT_EQ(store.GetString("name", "Player"), "Player");
  EXPECT_EQ(store.GetInt("best_score"), 0);
  EXPECT_EQ(store.GetString("name"), "");
  EXPECT_TRUE(Warnings().empty());
  // Loading and reading leave no trace on the disk; a file appears when something is saved.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsStoreTest, ValuesRoundTripWithTheirTypes) {
  {
    // This store is gone before the next one loads, so the values below can come from nowhere but
    // the file.
    SettingsStore store(file);
    store.SetInt("zero", 0);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("rating", 0.15f);
    store.SetFloat("whole", 2.0f);
    // The smallest denormal and the largest magnitude would show a writer that loses digits or a
    // reader that rounds to zero or to infinity.
    store.SetFloat("tiny", FLT_TRUE_MIN);
    store.SetFloat("huge", -FLT_MAX);
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetString("name", "Zoë \"the\" \\snake\\\n\t🐍");
    store.SetString("empty", "");
    store.SetString("digits", "42");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file);
  // The default differs from the stored value on purpose: a lost key would give 5, not 0. The
  // empty text below is checked against "x" for the same reason.
  EXPECT_EQ(store.GetInt("zero", 5), 0);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetFloat("rating"), 0.15f);
  EXPECT_EQ(store.GetFloat("whole"), 2.0f);
  EXPECT_EQ(store.GetFloat("tiny"), FLT_TRUE_MIN);
  EXPECT_EQ(store.GetFloat("huge"), -FLT_MAX);
  EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.GetString("name"), "Zoë \"the\" \\snake\\\n\t🐍");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "x"), "");
  EXPECT_EQ(store.GetString("digits"), "42");
  // The types survive the file: a whole float is still a float, a numeric text still a text.
  EXPECT_EQ(store.GetInt("whole", -1), -1);
  EXPECT_EQ(store.GetInt("digits", -1), -1);
  EXPECT_TRUE(Warnings().empty());

  // A separate parse checks the JSON types themselves, which the store's own getters could hide.
  // The rating shows that floats are written in short form, since 0.15f widened to a double would
  // dump as 0.15000000596046448.
  const auto document = nlohmann::json::parse(ReadAll(file));
  EXPECT_TRUE(document["max"].is_number_integer());
  EXPECT_TRUE(document["whole"].is_number_float());
  EXPECT_TRUE(document["digits"].is_string());
  EXPECT_EQ(document["rating"].dump(), "0.15");
}

TEST_F(SettingsStoreTest, WrongTypeReadsReturnTheDefault) {
  SettingsStore store;
  store.SetInt("count", 3);
  store.SetFloat("ratio", 2.5f);
  store.SetString("text", "7");
  // The text "7" is not parsed as a number, and 2.5 is not truncated to 2: a type mismatch gives
  // the caller's default, just as a missing key does.
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetInt("ratio", -1), -1);
  EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("count", "d"), "d");
  EXPECT_EQ(store.GetString("ratio", "d"), "d");
  // The one conversion: an int reads as a float.
  EXPECT_EQ(store.GetFloat("count", -1.0f), 3.0f);
}

TEST_F(SettingsStoreTest, SetReplacesTheValueAndItsType) {
  SettingsStore store;
  store.SetInt("key", 3);
  store.SetString("key", "three");
  // A key holds one value of one type, so the int 3 is gone once the text is set and cannot be
  // read back through GetInt.
  EXPECT_EQ(store.GetInt("key", -1), -1);
  EXPECT_EQ(store.GetString("key"), "three");
  store.SetFloat("key", 3.5f);
  EXPECT_EQ(store.GetFloat("key"), 3.5f);
  EXPECT_EQ(store.GetString("key", "d"), "d");
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAll) {
  SettingsStore store(file);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteKey("a");
  // Deleting a key that is not there is allowed and changes nothing.
  store.DeleteKey("missing");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(SettingsStore(file).HasKey("a"));
  EXPECT_EQ(SettingsStore(file).GetInt("b"), 2);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  // Saving an emptied store writes an empty object over the old contents, so the deleted key "b"
  // cannot return at the next load.
  EXPECT_EQ(nlohmann::json::parse(ReadAll(file)), nlohmann::json::object());
}

TEST_F(SettingsStoreTest, ValuesJsonCannotHoldAreRefusedAndTheOldValueStays) {
  SettingsStore store(file);
  store.SetFloat("f", 1.5f);
  // Neither NaN nor infinity has a form in JSON. Each call is refused with a warning, and the
  // earlier 1.5 stays.
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
  store.SetString("s", "ok");
  store.SetString("s", std::string("\xff\xfe", 2));
  EXPECT_EQ(store.GetString("s"), "ok");
  // 0xC3 opens a two-byte UTF-8 sequence that never ends, so the key itself is invalid. With the
  // NaN, the infinity and the bad text, this makes the four warnings counted below.
  store.SetInt(std::string("\xc3", 1), 1);
  EXPECT_FALSE(store.HasKey(std::string("\xc3", 1)));
  EXPECT_EQ(Warnings().size(), 4u);
  for (const auto& line : Warnings()) EXPECT_THAT(line, StartsWith("[Settings] "));
  // The refused values never entered the store, so saving still succeeds.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(file).GetFloat("f"), 1.5f);
}

TEST_F(SettingsStoreTest, SaveLeavesOnlyTheFile) {
  SettingsStore store(file);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  // The second save covers replacing an existing file, where the first one creates it. Neither may
  // leave its temporary file behind.
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{file});
  EXPECT_EQ(SettingsStore(file).GetInt("a"), 2);
}

TEST_F(SettingsStoreTest, SaveCreatesAMissingFolder) {
  // Two levels are missing, so creating just the last folder would not be enough.
  const fs::path nested = folder / "a" / "b" / "settings.json";
  SettingsStore store(nested);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(nested).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, InMemoryStoreNeverTouchesTheDisk) {
  SettingsStore store;
  EXPECT_TRUE(store.IsInMemory());
  store.SetInt("a", 1);
  // With no path there is nothing to write, and Save counts that as success, so callers need no
  // special case.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(FilesIn(folder).empty());
}

// A crash between writing the new file and renaming it over the old one: the old file is intact.
TEST_F(SettingsStoreTest, CrashBeforeTheRenameLeavesTheOldFileIntact) {
  // "fast": the child is a fork that shares this test's folder (a "threadsafe" child would re-run
  // the test from the start in a folder of its own).
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // The flag is global to the test process, so the old style is put back after the death test.
  GTEST_FLAG_SET(death_test_style, "fast");
  {
    SettingsStore store(file);
    store.SetInt("best_score", 100);
    store.SetString("name", "old");
    ASSERT_TRUE(store.Save());
  }
  const std::string oldBytes = ReadAll(file);

  // The child leaves through _exit inside the hook, which skips destructors and stream flushing as
  // a crash would. Code 41 proves the hook ran: had Save returned without calling it, the child
  // would have ended with 0.
  EXPECT_EXIT(
      {
        SettingsStore store(file);
        store.SetInt("best_score", 250);
        store.SetString("name", "new");
        store.SetBeforeReplaceHook([](const fs::path&) { ::_exit(41); });
        store.Save();
        ::_exit(0);
      },
      ::testing::ExitedWithCode(41), "");
  GTEST_FLAG_SET(death_test_style, style);

  EXPECT_EQ(ReadAll(file), oldBytes);
  SettingsStore reloaded(file);
  EXPECT_EQ(reloaded.GetInt("best_score"), 100);
  EXPECT_EQ(reloaded.GetString("name"), "old");
  EXPECT_TRUE(Warnings().empty());

  // The crashed save had already written its whole temporary file; the next save replaces it.
  const auto files = FilesIn(folder);
  ASSERT_EQ(files.size(), 2u);
  // The temporary file's name is not fixed here; it is whichever of the two is not the settings
  // file.
  const fs::path temporary = files[0] == file ? files[1] : files[0];
  const auto written = nlohmann::json::parse(ReadAll(temporary));
  EXPECT_EQ(written["best_score"], 250);
  EXPECT_EQ(written["name"], "new");
  reloaded.SetInt("best_score", 300);
  ASSERT_TRUE(reloaded.Save());
  EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{file});
  EXPECT_EQ(SettingsStore(file).GetInt("best_score"), 300);
}

TEST_F(SettingsStoreTest, HookRunsAfterTheTemporaryFileIsComplete) {
  SettingsStore store(file);
  store.SetInt("a", 5);
  std::string seen;
  // The temporary file must be in the target's own folder, because a rename replaces a file in one
  // step only within a single file system. What the hook reads is compared with the final file, so
  // nothing may be written after it has run.
  store.SetBeforeReplaceHook([&](const fs::path& temporary) {
    EXPECT_EQ(temporary.parent_path(), folder);
    seen = ReadAll(temporary);
  });
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(seen, ReadAll(file));
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsOnDefaults) {
  // Cut off inside a text. The readable best_score before the cut is not rescued: broken syntax
  // gives up the whole file, and the getter below returns its default.
  const std::string corrupt = "{\"best_score\": 12, \"name\": \"trunc";
  WriteAll(file, corrupt);

  SettingsStore store(file);
  EXPECT_FALSE(store.HasKey("best_score"));
  EXPECT_EQ(store.GetInt("best_score", 9), 9);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], StartsWith("[Settings] "));
  EXPECT_THAT(Warnings()[0], HasSubstr("corrupt"));

  const auto files = FilesIn(folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0].filename().string(), StartsWith("settings.json.corrupt-"));
  EXPECT_EQ(ReadAll(files[0]), corrupt);

  // The move freed the original path, so this save creates a new file there and must leave the
  // copy set aside untouched.
  store.SetInt("best_score", 40);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadAll(files[0]), corrupt);
  EXPECT_EQ(SettingsStore(file).GetInt("best_score"), 40);
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(SettingsStoreTest, EachCorruptFileIsKept) {
  WriteAll(file, "first");
  { SettingsStore store(file); }
  WriteAll(file, "second");
  { SettingsStore store(file); }
  // An empty file is not valid JSON, so it is set aside and reported like the other two.
  WriteAll(file, "");
  { SettingsStore store(file); }
  const auto files = FilesIn(folder);
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& f : files) contents.push_back(ReadAll(f));
  // The names of the moved files need not sort in the order they were made, so the contents are
  // sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"", "first", "second"}));
  EXPECT_EQ(Warnings().size(), 3u);
}

TEST_F(SettingsStoreTest, ANonObjectFileIsMovedAside) {
  // Valid JSON, but with no keys to load, so it is treated like a corrupt file.
  WriteAll(file, "[1, 2, 3]");
  SettingsStore store(file);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(FilesIn(folder).size(), 1u);
  EXPECT_EQ(ReadAll(FilesIn(folder)[0]), "[1, 2, 3]");
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(SettingsStoreTest, UnreadableEntriesAreSkippedTheRestLoadAndTheOriginalIsKeptAside) {
  // Thirteen entries, of which four fit: score, rating, name and negative. The integers of three
  // billion exceed an int and are dropped, not turned into floats.
  const std::string original = "{\"score\": 12, \"rating\": 0.5, \"name\": \"Ann\", \"flag\": true, \"nothing\": null,"
                               " \"list\": [1], \"object\": {\"a\": 1}, \"big\": 3000000000, \"small\": -3000000000,"
                               " \"vast\": 1e300, \"beyond\": 1e400, \"bad\": \"\xc3\", \"negative\": -4}";
  WriteAll(file, original);
  {
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("score"), 12);
    EXPECT_EQ(store.GetFloat("rating"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "Ann");
    EXPECT_EQ(store.GetInt("negative"), -4);
    for (const char* skipped : {"flag", "nothing", "list", "object", "big", "small", "vast", "beyond", "bad"}) {
      EXPECT_FALSE(store.HasKey(skipped)) << skipped;
    }
  }
  // Eight named skips, one line for the ninth, one for the move.
  const auto lines = Warnings();
  ASSERT_EQ(lines.size(), 10u);
  for (const auto& line : lines) EXPECT_THAT(line, StartsWith("[Settings] "));
  // "flag" is the first unusable entry in the text, so the skips are reported in file order.
  EXPECT_THAT(lines[0], HasSubstr("\"flag\""));
  EXPECT_THAT(lines.back(), HasSubstr("keeping the other 4"));

  // The original is aside, byte for byte; the file holds what was kept, so the next start is clean.
  const auto files = FilesIn(folder);
  // Sorted, files[0] is the rewritten settings.json and files[1] is the original set aside.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(ReadAll(files[1]), original);
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("score"), 12);
  EXPECT_EQ(again.GetString("name"), "Ann");
  EXPECT_EQ(Warnings().size(), 10u);
}

TEST_F(SettingsStoreTest, AWarningShowsAKeyShortAndWithoutControlCharacters) {
  // The key is one escape character, "[2J" and 500 letters, 504 bytes once decoded. Printed raw,
  // the start would clear a terminal, so the warning shows "?" for the escape and cuts the rest
  // short.
  WriteAll(file, "{\"\\u001b[2J" + std::string(500, 'k') + "\": [1]}");
  SettingsStore store(file);
  // One warning for the dropped value and one for setting the file aside.
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_THAT(Warnings()[0], HasSubstr("\"?[2Jkkk"));
  EXPECT_THAT(Warnings()[0], HasSubstr("...\" (504 bytes)"));
  EXPECT_EQ(Warnings()[0].find('\x1b'), std::string::npos);
  EXPECT_LT(Warnings()[0].size(), 250u);
}

TEST_F(SettingsStoreTest, HostileFilesAreMovedAsideUnreadAndTheNextStartIsClean) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // Makes a writer for a fixed text. The inner lambda holds its own copy, since it runs long after
  // the argument is gone.
  const auto text = [](std::string content) { return [content](const fs::path& f) { WriteAll(f, content); }; };
  // Several of these would hang or exhaust a plain read: opening a FIFO waits for a writer, and
  // /dev/zero never ends. The text one is over the cap because the quotes and key come on top of
  // MaxBytes letters.
  const Case cases[] = {
      {"nested", text("{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}"), "deeper than 64 levels"},
      {"larger than the cap", text("{\"k\": \"" + std::string(SettingsFile::MaxBytes, 'x') + "\"}"), "larger than 1024 KiB"},
      {"NaN", text("{\"best_score\": NaN}"), "not valid JSON"},
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is a FIFO"},
      {"endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is a device"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder"},
      {"symlink loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(file);
    // symlink_status looks at the link itself, not its target. Comparing the type after the move
    // shows that the link, FIFO or folder was renamed as it stood, not replaced by a copy of its
    // contents.
    const fs::file_status kind = fs::symlink_status(file);
    { SettingsStore store(file); }
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr(c.reason));
    EXPECT_THAT(Warnings()[0], HasSubstr(file.string()));
    EXPECT_LT(Warnings()[0].size(), 300u);
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::symlink_status(files[0]).type(), kind.type());
    { SettingsStore store(file); }
    // The second start finds no file at the path, so the count stays at one.
    EXPECT_EQ(Warnings().size(), 1u);
    // The next case creates its own object at the same path and expects a single file in the
    // folder. For a symlink this removes the link, not the target.
    fs::remove_all(files[0]);
    std::lock_guard lock(logMutex);
    warnings.clear();
  }
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeWrittenIsReportedOnceAtStartUp) {
  // A regular file stands where a folder is needed, so creating the folder fails for root as well.
  WriteAll(folder / "blocker", "x");
  SettingsStore store(folder / "blocker" / "settings.json");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], HasSubstr("settings will not be kept: " + (folder / "blocker").string() + ": "));
  store.SetInt("a", 1);
  // The problem was already reported at start-up, so failed saves return false without repeating
  // it. The value stays usable in memory.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, SaveIntoAReadOnlyFolderReturnsFalseWithAWarning) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  SettingsStore store(file);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  const std::string saved = ReadAll(file);
  // Without write permission on the folder, no temporary file can be created in it, although
  // settings.json itself is still writable.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  store.SetInt("a", 2);
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], StartsWith("[Settings] "));
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Warnings().size(), 1u);  // once until a save succeeds again
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(ReadAll(file), saved);
  // A successful save rearms the warning, so the next failure is reported again and the count goes
  // from one to two.
  EXPECT_TRUE(store.Save());
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Warnings().size(), 2u);
  // Write permission has to come back before the folder's contents can be deleted.
  fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(SettingsStoreTest, APathThatCannotBeReadAsAFileIsMovedAsideWhole) {
  const fs::path asFolder = folder / "settings.json";
  fs::create_directory(asFolder);
  // The folder is renamed, not emptied, so this file must turn up under the new name. The freed
  // path then takes an ordinary settings file.
  WriteAll(asFolder / "inside", "keep me");
  SettingsStore store(asFolder);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], StartsWith("[Settings] "));
  const auto files = FilesIn(folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadAll(files[0] / "inside"), "keep me");
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(asFolder).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, ACorruptFileThatCannotBeMovedAsideIsNeverSavedOver) {
  // Not JSON, and its folder refuses renames even for root.
  const fs::path unmovable = "/proc/self/status";
  SettingsStore store(unmovable);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], StartsWith("[Settings] "));
  EXPECT_EQ(store.GetInt("a", 3), 3);
  EXPECT_THAT(Warnings()[0], HasSubstr("settings will not be kept"));
  store.SetInt("a", 1);
  // Saving would destroy the one copy of the unreadable contents, so Save refuses. The start-up
  // warning already covers it, and no second one follows.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, ConcurrentUseIsSafeAndTheLastSaveHasEverything) {
  SettingsStore store(file);
  constexpr int kThreads = 6;
  constexpr int kWrites = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kWrites; ++i) {
        // Each thread writes three keys of its own, such as t0, t0f and t0s, so the final values
        // do not depend on how the threads interleave.
        const std::string key = "t" + std::to_string(t);
        store.SetInt(key, i);
        store.SetFloat(key + "f", static_cast<float>(i) / 2.0f);
        store.SetString(key + "s", std::to_string(i));
        (void)store.GetInt(key);
        (void)store.HasKey(key + "s");
        // True at 0, 40, 80, 120 and 160: five saves per thread and thirty in all, overlapping
        // with the other threads' writes.
        if (i % 40 == 0) {
          EXPECT_TRUE(store.Save());
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Needed after the joins, since the threads' last own save is at 160 and the writes run on to
  // 199. The reload must then find 199, 99.5 and "199".
  ASSERT_TRUE(store.Save());
  SettingsStore reloaded(file);
  for (int t = 0; t < kThreads; ++t) {
    const std::string key = "t" + std::to_string(t);
    EXPECT_EQ(reloaded.GetInt(key), kWrites - 1);
    EXPECT_EQ(reloaded.GetFloat(key + "f"), (kWrites - 1) / 2.0f);
    EXPECT_EQ(reloaded.GetString(key + "s"), std::to_string(kWrites - 1));
  }
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace Engine
