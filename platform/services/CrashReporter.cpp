/*
 * Writes a crash report from inside a signal handler and files it away on a later launch. All that
 * the handler needs is prepared beforehand in static memory: `Install` stores the path and an
 * alternate stack, and `SetKey` has the keys written out as ready text by `PublishKeys`. The
 * handler then only opens, writes and closes a file before raising the signal again.
 * `ReportPrevious` should run early, since a new crash overwrites a report that has not been
 * moved.
 */
#include "platform/services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace Platform {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t KeysCapacity = 4096;
constexpr std::size_t PathCapacity = 4096;

// The handler reads only these. Keys are written into the buffer not in use, then published by
// flipping `currentKeys`, so a signal always sees one complete text.
char keyBuffers[2][KeysCapacity];
std::atomic<int> currentKeys{0};
char reportPath[PathCapacity];
std::atomic<bool> installed{false};
alignas(16) char alternateStack[64 * 1024];

std::mutex keysMutex;  // main-thread callers, but tests and tools may differ
// The handler never touches this map or its mutex: a crash in the middle of `SetKey` would find
// the lock held and the map half changed.
std::map<std::string, std::string, std::less<>> keys;

void WriteText(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // `write` may take only part of the text, so the loop goes on from where it stopped; an error
    // gives up on the rest.
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Builds the digits from the end of a local buffer, because printf-style functions are not
// async-signal-safe. For -45 it places '5', then '4', then '-', and writes from there.
void WriteNumber(int fd, long value) {
  char digits[24];
  int at = sizeof digits - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  // Negating as unsigned also works for the smallest long, whose positive value a long cannot
  // hold.
  unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The body runs at least once, so 0 is written as "0".
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0 && at > 1);
  if (negative) digits[--at] = '-';
  WriteText(fd, digits + at);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void OnFatalSignal(int signal) {
  const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteText(fd, "signal: ");
    WriteNumber(fd, signal);
    WriteText(fd, " (");
    WriteText(fd, SignalName(signal));
    WriteText(fd, ")\ntime: ");
    WriteNumber(fd, static_cast<long>(::time(nullptr)));
    WriteText(fd, "\nkeys:\n");
    // Static memory starts zeroed, so this is an empty text when no key was ever set.
    WriteText(fd, keyBuffers[currentKeys.load()]);
    WriteText(fd, "backtrace:\n");
    // A fixed array, and symbols written straight to the file, avoid the heap, which the crash may
    // have damaged. Calls beyond the innermost 64 are left out.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
  }
  // The default action ends the process as the signal would have (and leaves a core if enabled).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The caller holds `keysMutex`.
void PublishKeys() {
  const int next = currentKeys.load() == 0 ? 1 : 0;
  char* buffer = keyBuffers[next];
  std::size_t used = 0;
  for (const auto& [key, value] : keys) {
    const std::string line = "  " + key + " = " + value + "\n";
    // The extra 1 keeps room for the terminator. Lines of 528 bytes fit seven times (3696); an
    // eighth would need 4225. Keys are in sorted order, so it is the last ones that are dropped.
    if (used + line.size() + 1 > KeysCapacity) break;
    std::memcpy(buffer + used, line.data(), line.size());
    used += line.size();
  }
  buffer[used] = '\0';
  currentKeys.store(next);
}

}  // namespace

void CrashReporter::Install(const std::filesystem::path& dataFolder) {
  const std::string path = ReportFile(dataFolder).string();
  // The length is tested first, so a path that is too long does not use up the single
  // installation. At most 4095 bytes fit beside the terminator.
  if (path.size() >= PathCapacity || installed.exchange(true)) return;
  std::memcpy(reportPath, path.c_str(), path.size() + 1);
  // backtrace loads its unwinder on first use, which is not safe inside a handler: do it now.
  void* warmUp[1];
  ::backtrace(warmUp, 1);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // SA_ONSTACK selects the alternate stack. SA_RESETHAND restores the default action on entry, so
  // a handler that crashes itself is not entered again for the same signal.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : FatalSignals) ::sigaction(signal, &action, nullptr);
}

void CrashReporter::SetKey(std::string_view key, std::string_view value) {
  std::lock_guard lock(keysMutex);
  // Setting a key again replaces its value; a value is cut to 512 bytes so that one cannot fill
  // the buffer.
  keys[std::string(key)] = std::string(value.substr(0, 512));
  PublishKeys();
}

void CrashReporter::ReportPrevious(const std::filesystem::path& dataFolder) {
  const std::filesystem::path report = ReportFile(dataFolder);
  std::error_code error;
  if (!std::filesystem::exists(report, error)) return;
  const std::filesystem::path folder = dataFolder / "crash_reports";
  std::filesystem::create_directories(folder, error);
  // The name carries the time of filing in seconds, not that of the crash.
  const std::filesystem::path filed = folder / ("crash-" + std::to_string(static_cast<long long>(std::time(nullptr))) + ".txt");
  std::filesystem::rename(report, filed, error);
  // If the move failed, the report stays in place, the message names that path, and the next
  // launch finds it again.
  Engine::Log::Warning("[Firebase] The last run crashed; its crash report is " + (error ? report : filed).string());
}

}  // namespace Platform
