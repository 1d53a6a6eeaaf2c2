#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/ServiceSdk.h"

namespace Platform {

// The analytics stand-in's durable queue. Every event, user property and consent change becomes
// one JSON line in "queue.jsonl" in its folder, appended and synced by a writer thread, so the
// main thread never waits for the disk. When a collector address is set, an uploader thread POSTs
// the oldest lines in batches (a JSON array) and, only once the collector has answered 2xx,
// moves them to "sent.jsonl"; failures are retried with a doubling back-off. A kill at any moment
// therefore loses nothing that was on disk; a kill between an accepted batch and its removal sends
// that batch again, and each line's "id" lets the collector drop the repeat.
//
// The queue is bounded: past `MaxQueueBytes` the oldest lines are dropped with a warning. A queue
// file that cannot be read is moved aside and a new one begun; a torn last line (a kill during
// its write) is dropped.
class EventQueue {
 public:
  struct Options {
    std::filesystem::path Folder;
    std::string CollectorUrl;  // empty: events stay queued on disk
    std::size_t MaxQueueBytes = 2 * 1024 * 1024;
    std::size_t MaxSentBytes = 1024 * 1024;
    std::size_t BatchSize = 50;
    std::chrono::milliseconds UploadTimeout{10000};
    std::chrono::milliseconds FirstRetry{1000};
    std::chrono::milliseconds LongestRetry{60000};
  };

  explicit EventQueue(Options options);
  // Writes everything added so far, then stops both threads (an upload in flight ends first).
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Any thread; costs one short lock. Parameters are copied.
  void AddEvent(std::string_view name, std::span<const EventParameter> parameters);
  void AddUserProperty(std::string_view name, std::string_view value);
  void AddConsent(const ConsentSettings& consent);

  // Blocks until every record added before the call is on disk (tests, shutdown).
  void WaitUntilWritten();
  // Blocks until the queue on disk is empty or `timeout` passed; true when it emptied (tests).
  bool WaitUntilUploaded(std::chrono::milliseconds timeout);

  static std::filesystem::path QueueFile(const std::filesystem::path& folder) { return folder / "queue.jsonl"; }
  static std::filesystem::path SentFile(const std::filesystem::path& folder) { return folder / "sent.jsonl"; }

 private:
  struct Record {
    enum class Kind : std::uint8_t { Event, UserProperty, Consent };
    Kind Type;
    std::string Name;
    std::vector<EventParameter> Parameters;
    std::string Value;
    ConsentSettings Consent;
    std::chrono::system_clock::time_point Time;
  };

  void Add(Record record);
  void WriteLoop();
  void UploadLoop();
  // The file lock is held by the callers of the next four.
  void LoadQueue();
  void AppendToQueue(std::vector<std::string> lines);
  void MarkSent(const std::vector<std::string>& batch);
  void DropOldestBeyondBound();
  void RewriteQueue();
  std::string ToLine(const Record& record);

  const Options options;
  const std::string session;  // tells this run's ids from other runs'
  std::uint64_t nextSequence = 0;  // writer thread

  std::atomic<bool> stopping{false};
  std::mutex addMutex;
  std::condition_variable added;    // records to write, or stopping
  std::condition_variable written;  // the writer caught up
  std::vector<Record> pending;      // guarded by addMutex
  std::uint64_t addedCount = 0, writtenCount = 0;

  // The queue's lines in memory, mirroring the file; guarded by fileMutex.
  mutable std::mutex fileMutex;
  std::condition_variable queueChanged;
  std::vector<std::string> queued;
  std::size_t queuedBytes = 0;
  bool loaded = false;  // the file has been read in

  std::thread writer, uploader;  // last: start after the fields they use exist
};

}  // namespace Platform
