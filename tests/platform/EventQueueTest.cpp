/*
 * Exercises the event queue on disk, from writing to upload. The file tests fill a queue inside a
 * block, so its destructor has run before Lines and Numbers read the file back. The kill test runs
 * this program again as a child, kills it during its uploads and lets a second queue on the same
 * folder finish against a local collector. The parameter "n" counts up, so a lost, doubled or
 * reordered event shows as a difference from Range. The last test covers the readable form of
 * queued lines.
 */
#include "platform/services/EventQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/EventListing.h"
#include "platform/services/ServicesServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Platform::EventQueue;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A file that can't be opened gives an empty list, not an error.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The "n" parameter of each event line.
std::vector<int> Numbers(const std::vector<std::string>& lines) {
  std::vector<int> numbers;
  for (const std::string& line : lines) numbers.push_back(nlohmann::json::parse(line)["params"]["n"].get<int>());
  return numbers;
}

// `to` itself is left out: 10 and 12 queue the events 10 and 11.
void AddNumbered(EventQueue& queue, int from, int to) {
  for (int n = from; n < to; ++n) {
    const Platform::EventParameter parameters[] = {{"n", std::int64_t{n}}};
    queue.AddEvent("tick", parameters);
  }
}

EventQueue::Options At(const std::filesystem::path& folder, std::string collector = "", std::size_t maxBytes = 1 << 20,
                       std::size_t batch = 50) {
  EventQueue::Options options;
  options.Folder = folder;
  options.CollectorUrl = std::move(collector);
  options.MaxQueueBytes = maxBytes;
  options.BatchSize = batch;
  return options;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n < to; ++n) numbers.push_back(n);
  return numbers;
}

TEST(EventQueueTest, LinesCarryIdTimeTypeNameAndParametersInOrder) {
  TempFolder folder;
  {
    EventQueue queue(At(folder.Path()));
    // One parameter each of text, whole number and fraction, since each is written differently in
    // JSON.
    const Platform::EventParameter parameters[] = {{"mode", std::string("online")}, {"start_score", std::int64_t{1000}},
                                                   {"value", 1.25}};
    queue.AddEvent("match_start", parameters);
    queue.AddUserProperty("music", "on");
    queue.AddConsent({.AnalyticsStorage = true, .AdStorage = true, .AdUserData = false, .AdPersonalization = false});
  }
  const std::vector<std::string> lines = Lines(EventQueue::QueueFile(folder.Path()));
  ASSERT_EQ(3u, lines.size());
  // ordered_json keeps the members in the order of the file, where plain json would sort them by
  // key.
  const auto event = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_TRUE(event["id"].is_string());
  EXPECT_THAT(event["time"].get<std::string>(), testing::MatchesRegex("20[0-9-]+T[0-9:]+\\.[0-9]{3}Z"));
  EXPECT_EQ("event", event["type"]);
  EXPECT_EQ("match_start", event["name"]);
  EXPECT_EQ(R"({"mode":"online","start_score":1000,"value":1.25})", event["params"].dump());
  EXPECT_EQ("user_property", nlohmann::json::parse(lines[1])["type"]);
  EXPECT_EQ("granted", nlohmann::json::parse(lines[2])["ad_storage"]);
  EXPECT_EQ("denied", nlohmann::json::parse(lines[2])["ad_personalization"]);
}

TEST(EventQueueTest, PastItsBoundTheOldestAreDroppedWithAWarning) {
  TempFolder folder;
  LogCapture log;
  {
    EventQueue queue(At(folder.Path(), "", 4000));
    // A time such as 2026-12-25T03:20:11.123Z has 24 characters, so 200 lines hold 4800 bytes in
    // times alone and can't all fit into 4000.
    AddNumbered(queue, 0, 200);
  }
  const std::vector<int> kept = Numbers(Lines(EventQueue::QueueFile(folder.Path())));
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(199, kept.back());
  EXPECT_EQ(Range(kept.front(), 200), kept);  // the newest, without gaps
  EXPECT_LE(std::filesystem::file_size(EventQueue::QueueFile(folder.Path())), 4000u);
  ASSERT_FALSE(log.Warnings().empty());
  EXPECT_THAT(log.Warnings()[0], HasSubstr("[Firebase] Event queue over 4000 bytes: dropped the "));
}

TEST(EventQueueTest, QueueFilesThatCannotBeReadAreKeptAsideAndANewQueueBegins) {
  struct Case {
    const char* Name;
    std::string Content;
    bool KeptAside;
    std::vector<int> Kept;  // of the old lines, by "n"
  };
  const std::string good = R"({"id":"a-0","type":"event","name":"tick","params":{"n":0}})";
  const std::string good2 = R"({"id":"a-1","type":"event","name":"tick","params":{"n":1}})";
  // A last line cut short is what an interrupted write leaves: only that line is lost and those
  // before it stay. Damage anywhere else puts the whole file aside. The oversized file is 20 times
  // the bound of 1000 bytes used below.
  const Case cases[] = {
      {"garbage", "\x01\x02 not json at all\n", true, {}},
      {"broken middle line", good + "\n{\"id\":\n" + good2 + "\n", true, {}},
      {"line without id", good + "\n{\"name\":\"x\"}\n", true, {}},
      {"torn last line", good + "\n" + good2 + "\n{\"id\":\"a-2\",\"na", false, {0, 1}},
      {"oversized", std::string(20000, 'x'), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the queue opens the file.
    std::ofstream(EventQueue::QueueFile(folder.Path()), std::ios::binary) << c.Content;
    LogCapture log;
    {
      EventQueue queue(At(folder.Path(), "", 1000));
      AddNumbered(queue, 10, 12);
    }
    std::vector<int> expected = c.Kept;
    expected.push_back(10);
    expected.push_back(11);
    EXPECT_EQ(expected, Numbers(Lines(EventQueue::QueueFile(folder.Path()))));
    // Exactly one warning, for the damage. The two new lines therefore also have to fit the bound,
    // or a second warning about dropped events would join it.
    ASSERT_EQ(1u, log.Warnings().size());
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().starts_with("queue.jsonl.unreadable-")) {
        ++aside;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(c.Content, std::string(std::istreambuf_iterator<char>(in), {}));  // kept as it was
      }
    }
    EXPECT_EQ(c.KeptAside ? 1 : 0, aside);
  }
}

// Plays the game in a child process for the kill test: queues 100 events, uploading in batches of
// ten, says so on the pipe and waits to be killed. Skipped unless the kill test started it.
TEST(EventQueueChild, QueueAndUploadUntilKilled) {
  const char* folder = std::getenv("GLIMBIO_QUEUE_FOLDER");
  const char* url = std::getenv("GLIMBIO_QUEUE_COLLECTOR");
  const char* pipe = std::getenv("GLIMBIO_QUEUE_PIPE");
  if (!folder || !url || !pipe) GTEST_SKIP() << "run by KillNineBetweenBatchesLosesNothing";
  EventQueue queue(At(folder, url, 1 << 20, 10));
  AddNumbered(queue, 0, 100);
  // The byte may go out only when all 100 events are on disk, because the parent kills this
  // process at a moment of its own choosing and then expects every one of them.
  queue.WaitUntilWritten();
  const char byte = 1;
  // Ending here closes the pipe, so the parent's read returns 0 and its test fails instead of
  // waiting.
  if (::write(std::atoi(pipe), &byte, 1) != 1) std::_Exit(2);
  // pause() returns after a handled signal, hence the loop. It keeps `queue` alive and uploading,
  // and its destructor never runs.
  for (;;) ::pause();
}

// The game killed with SIGKILL while it uploads: everything it had queued reaches the collector
// once the next run uploads, none of it twice, in order. The child is this test program again
// (exec'd, so it starts with one thread, as a real launch does).
TEST(EventQueueTest, KillNineBetweenBatchesLosesNothing) {
  TempFolder folder;
  Platform::ServicesServer collector({});
  ASSERT_TRUE(collector.Start());
  collector.DelayMs = 30;  // each batch takes a while, so the kill lands between batches
  const std::string url = collector.Address("/events");

  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  // On Linux this link names the running program, wherever it was started from.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=EventQueueChild.*";
  const std::string folderVar = "GLIMBIO_QUEUE_FOLDER=" + folder.Path().string();
  const std::string urlVar = "GLIMBIO_QUEUE_COLLECTOR=" + url;
  const std::string pipeVar = "GLIMBIO_QUEUE_PIPE=" + std::to_string(ready[1]);
  // All strings are built before the fork: between fork and exec, the child of a program with
  // several threads may call only async-signal-safe functions.
  char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  // The child gets these variables alone and inherits nothing from the environment of the parent.
  char* const envp[] = {const_cast<char*>(folderVar.c_str()), const_cast<char*>(urlVar.c_str()),
                        const_cast<char*>(pipeVar.c_str()), const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
  }
  ::close(ready[1]);
  char byte = 0;
  // The parent has closed its own write end, so if the child dies early this read returns 0 rather
  // than blocking for good.
  ASSERT_EQ(1, ::read(ready[0], &byte, 1));
  ::close(ready[0]);
  // Twenty events are two batches of ten. The count of waits is limited so that a child that
  // uploads nothing can't hang the test.
  for (int wait = 0; wait < 5000 && collector.Received().size() < 20; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // From 20 to 99 events show that the kill came in the middle: ten batches delayed by 30 ms each
  // need about 300 ms, so the child should not be finished yet.
  const std::size_t beforeRestart = collector.Received().size();
  EXPECT_GE(beforeRestart, 20u);
  EXPECT_LT(beforeRestart, 100u);

  collector.DelayMs = 0;
  // The same folder, so this queue takes up the file the killed child left behind.
  EventQueue next(At(folder.Path(), url, 1 << 20, 10));
  ASSERT_TRUE(next.WaitUntilUploaded(std::chrono::seconds(20)));
  // Equality also rules out doubles: a batch that is sent again must not be listed a second time
  // by the collector.
  EXPECT_EQ(Range(0, 100), Numbers(collector.Received()));
  // A batch the collector took just before the kill is sent again, and listed as sent again.
  EXPECT_GE(Lines(EventQueue::SentFile(folder.Path())).size(), 100u);
}

}  // namespace

namespace {

// Texts lose their quotes and the time is copied without a check, as "t" shows. A line that can't
// be parsed is shown whole behind a mark instead of being left out.
TEST(EventListingTest, LinesReadAsTimeNameAndParameters) {
  using Platform::EventListing;
  EXPECT_EQ("2026-12-25T03:20:11.123Z  match_start mode=online start_score=0",
            EventListing::Describe(R"({"id":"a-1","time":"2026-12-25T03:20:11.123Z","type":"event","name":"match_start",)"
                                   R"("params":{"mode":"online","start_score":0}})"));
  EXPECT_EQ("t  user property music=on",
            EventListing::Describe(R"({"id":"a-2","time":"t","type":"user_property","name":"music","value":"on"})"));
  EXPECT_EQ("t  consent ad_storage=granted",
            EventListing::Describe(R"({"id":"a-3","time":"t","type":"consent","ad_storage":"granted"})"));
  EXPECT_EQ("(unreadable) {broken", EventListing::Describe("{broken"));
}

}  // namespace
