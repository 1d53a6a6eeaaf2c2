/*
 * Follows a crash report from the dying process that writes it to the next launch that picks it
 * up. The crash happens in a forked child because the signal really ends the process, and the
 * report reaches the parent through the temporary folder. The parent then plays the next launch
 * and checks that ReportPrevious logs one warning and files the report away.
 */
#include "platform/services/CrashReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Platform::CrashReporter;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A missing file gives an empty string, so the substring checks fail on an absent report.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A child process crashes for real; the report it leaves is found and filed by the next "launch".
TEST(CrashReporterTest, AFatalSignalLeavesAReportTheNextLaunchFindsAndFilesAway) {
  // Both rounds share this folder, so the second also shows that an already filed report does not
  // get in the way.
  TempFolder folder;
  for (int signal : {SIGSEGV, SIGABRT}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CrashReporter::Install(folder.Path());
      CrashReporter::SetKey("build", "1.4.2");
      CrashReporter::SetKey("scene", "Main");
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(signal, WTERMSIG(status));  // it still ends as the signal would have

    const std::string report = Read(CrashReporter::ReportFile(folder.Path()));
    EXPECT_THAT(report, HasSubstr("signal: " + std::to_string(signal) + " (" + (signal == SIGSEGV ? "SIGSEGV" : "SIGABRT") + ")"));
    EXPECT_THAT(report, HasSubstr("keys:\n  build = 1.4.2\n  scene = Main\n"));
    EXPECT_THAT(report, HasSubstr("backtrace:\n"));

    LogCapture log;
    CrashReporter::ReportPrevious(folder.Path());
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("[Firebase] The last run crashed; its crash report is ")));
    EXPECT_FALSE(std::filesystem::exists(CrashReporter::ReportFile(folder.Path())));
    EXPECT_FALSE(std::filesystem::is_empty(folder.Path() / "crash_reports"));
  }
  LogCapture log;
  CrashReporter::ReportPrevious(folder.Path());  // nothing left to report
  EXPECT_THAT(log.Warnings(), IsEmpty());
}

}  // namespace
