/*
 * Carries records from the callers to disk and on to the collector, with one thread for each step.
 * Callers put a record in `pending`; the writer turns it into a JSON line, adds it to `queued` and
 * to the queue file, and wakes the uploader, which posts the oldest lines and then moves them to
 * the sent file. addMutex guards the pending records and their counters, fileMutex guards `queued`
 * and both files, and the two are never held together. Disk work happens under fileMutex only, so
 * adding a record does not wait for it.
 */
#include "platform/services/EventQueue.h"

#include <algorithm>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/services/RandomHex.h"

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

// A queue file this much over its bound is not read at all but kept aside.
constexpr std::size_t UnreadableFactor = 8;

// Splits the time into whole seconds and a three-digit rest: 1234567 ms gives 1234 s and ".567Z",
// and a rest of 7 is padded to ".007Z".
std::string IsoTime(std::chrono::system_clock::time_point time) {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(milliseconds % 1000));
  return std::string(text, length) + fraction;
}

// A line cut off in the middle of its object does not parse, so this test also recognises a torn
// write.
bool IsRecordLine(std::string_view line) {
  const Json record = Json::parse(line, nullptr, false);
  return record.is_object() && record.contains("id") && record["id"].is_string();
}

// Empty lines are skipped and a last piece without a newline still counts as a line: "a\n\nb"
// gives "a" and "b". A caller that cares must look at the end of the text itself.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) lines.emplace_back(text, begin, end - begin);
    begin = end + 1;
  }
  return lines;
}

// Every line gets its newline, the last one too, so the next append starts on a fresh line.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) (text += line) += '\n';
  return text;
}

}  // namespace

EventQueue::EventQueue(Options o)
    : options(std::move(o)), session(RandomHex(12)), writer([this] { WriteLoop(); }), uploader([this] { UploadLoop(); }) {}

EventQueue::~EventQueue() {
  {
    // Set under the lock so the writer cannot check the flag, miss the notification and then sleep
    // for good.
    std::lock_guard lock(addMutex);
    stopping = true;
  }
  added.notify_all();
  writer.join();  // writes what is pending first
  {
    // The empty lock does the same for the uploader, which tests `stopping` under this mutex: once
    // it is taken, the uploader is either already waiting or will see the flag.
    std::lock_guard lock(fileMutex);
  }
  queueChanged.notify_all();
  uploader.join();
}

void EventQueue::AddEvent(std::string_view name, std::span<const EventParameter> parameters) {
  // The time is taken here, when the event happens, not later when the writer gets to it.
  Add({Record::Kind::Event, std::string(name), {parameters.begin(), parameters.end()}, {}, {},
       std::chrono::system_clock::now()});
}

void EventQueue::AddUserProperty(std::string_view name, std::string_view value) {
  Add({Record::Kind::UserProperty, std::string(name), {}, std::string(value), {}, std::chrono::system_clock::now()});
}

void EventQueue::AddConsent(const ConsentSettings& consent) {
  Add({Record::Kind::Consent, "consent", {}, {}, consent, std::chrono::system_clock::now()});
}

// The counter goes up under the same lock as the push, so WaitUntilWritten can count on it
// covering each pending record.
void EventQueue::Add(Record record) {
  {
    std::lock_guard lock(addMutex);
    pending.push_back(std::move(record));
    ++addedCount;
  }
  added.notify_one();
}

void EventQueue::WaitUntilWritten() {
  std::unique_lock lock(addMutex);
  // A fixed target keeps records added during the wait from prolonging it: with 7 added and 5
  // written, it waits for 7 even if an eighth arrives.
  const std::uint64_t target = addedCount;
  written.wait(lock, [&] { return writtenCount >= target; });
}

bool EventQueue::WaitUntilUploaded(std::chrono::milliseconds timeout) {
  WaitUntilWritten();
  std::unique_lock lock(fileMutex);
  // `loaded` is needed because `queued` is also empty before the file has been read. Without a
  // collector nothing is uploaded, so a queue with lines in it runs into the timeout.
  return queueChanged.wait_for(lock, timeout, [this] { return loaded && queued.empty(); });
}

// Called only by the writer thread, so the sequence number needs no lock. The dump is compact and
// escapes newlines inside strings, which keeps one record on one line.
std::string EventQueue::ToLine(const Record& record) {
  Json line;
  line["id"] = session + "-" + std::to_string(nextSequence++);
  line["time"] = IsoTime(record.Time);
  switch (record.Type) {
    case Record::Kind::Event: {
      line["type"] = "event";
      line["name"] = record.Name;
      Json parameters = Json::object();
      for (const EventParameter& parameter : record.Parameters) {
        // The value keeps its own JSON type instead of becoming text; if a name occurs twice, the
        // later value wins.
        std::visit([&](const auto& value) { parameters[parameter.Name] = value; }, parameter.Value);
      }
      line["params"] = std::move(parameters);
      break;
    }
    case Record::Kind::UserProperty:
      line["type"] = "user_property";
      line["name"] = record.Name;
      line["value"] = record.Value;
      break;
    case Record::Kind::Consent:
      line["type"] = "consent";
      line["analytics_storage"] = record.Consent.AnalyticsStorage ? "granted" : "denied";
      line["ad_storage"] = record.Consent.AdStorage ? "granted" : "denied";
      line["ad_user_data"] = record.Consent.AdUserData ? "granted" : "denied";
      line["ad_personalization"] = record.Consent.AdPersonalization ? "granted" : "denied";
      break;
  }
  // Invalid UTF-8 in a text is replaced rather than refused: the line must always be written.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The old queue is loaded before any new record is handled, so earlier lines stay ahead of new
// ones. The notification after it lets the uploader start on lines left by a previous run.
void EventQueue::WriteLoop() {
  {
    std::lock_guard lock(fileMutex);
    LoadQueue();
    loaded = true;
  }
  queueChanged.notify_all();
  std::vector<Record> batch;
  for (;;) {
    {
      std::unique_lock lock(addMutex);
      added.wait(lock, [this] { return stopping || !pending.empty(); });
      if (pending.empty()) return;  // stopping, and everything is written
      // Takes all pending records at once and frees the lock, so callers can go on adding while
      // this batch is written.
      batch.swap(pending);
    }
    std::vector<std::string> lines;
    lines.reserve(batch.size());
    for (const Record& record : batch) lines.push_back(ToLine(record));
    {
      std::lock_guard lock(fileMutex);
      AppendToQueue(std::move(lines));
    }
    queueChanged.notify_all();
    {
      std::lock_guard lock(addMutex);
      // Raised only after the batch has been through AppendToQueue, because WaitUntilWritten
      // returns on this count.
      writtenCount += batch.size();
    }
    written.notify_all();
    batch.clear();
  }
}

void EventQueue::LoadQueue() {
  const std::filesystem::path file = QueueFile(options.Folder);
  std::string error;
  // With the default bound of 2 MiB, a file of up to 16 MiB is still read and then trimmed.
  const std::optional<std::string> text = Engine::DurableFile::Read(file, options.MaxQueueBytes * UnreadableFactor, error);
  if (!text) {
    if (error.empty()) return;  // no queue yet
    std::string whyNot;
    const auto aside = Engine::DurableFile::MoveAside(file, "unreadable", whyNot);
    Engine::Log::Warning("[Firebase] Event queue unreadable (" + error + "); " +
                         (aside ? "kept aside as " + aside->string() : "it could not be moved aside (" + whyNot + ")") +
                         "; starting a new one");
    return;
  }
  std::vector<std::string> lines = SplitLines(*text);
  // A kill while a line was being written leaves it torn at the very end; anything else broken
  // means the file is not a queue this code wrote.
  if (!lines.empty() && text->back() != '\n' && !IsRecordLine(lines.back())) {
    Engine::Log::Warning("[Firebase] Event queue: dropped a torn last line");
    // This removes only the copy in memory; the torn bytes leave the file with the rewrite at the
    // end of this function.
    lines.pop_back();
  }
  // One broken line rejects the whole file, and nothing has been added to `queued` yet. The number
  // in the warning starts at 1 and counts non-empty lines.
  const auto broken = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return !IsRecordLine(line); });
  if (broken != lines.end()) {
    std::string whyNot;
    const auto aside = Engine::DurableFile::MoveAside(file, "unreadable", whyNot);
    Engine::Log::Warning("[Firebase] Event queue unreadable (line " + std::to_string(broken - lines.begin() + 1) +
                         " is not an event); " +
                         (aside ? "kept aside as " + aside->string() : "it could not be moved aside (" + whyNot + ")") +
                         "; starting a new one");
    return;
  }
  for (std::string& line : lines) {
    // The extra byte is the newline, so the sum matches the size of the file that JoinLines would
    // produce.
    queuedBytes += line.size() + 1;
    queued.push_back(std::move(line));
  }
  if (queuedBytes > options.MaxQueueBytes || text->back() != '\n') {
    // A missing final newline leads here too, even within the bound; nothing is dropped then, but
    // without the rewrite the next appended line would run on from the last one.
    DropOldestBeyondBound();
    RewriteQueue();
  }
}

// Memory is updated first. Past the bound the whole file is rewritten, which already includes the
// new lines; if a plain append fails, they stay in memory, can still be uploaded and reach the
// disk with the next successful rewrite.
void EventQueue::AppendToQueue(std::vector<std::string> lines) {
  std::string text;
  for (std::string& line : lines) {
    (text += line) += '\n';
    queuedBytes += line.size() + 1;
    queued.push_back(std::move(line));
  }
  if (queuedBytes > options.MaxQueueBytes) {
    DropOldestBeyondBound();
    RewriteQueue();
    return;
  }
  std::string error;
  if (!Engine::DurableFile::Append(QueueFile(options.Folder), text, error)) {
    Engine::Log::Warning("[Firebase] Events not written to the queue (kept in memory): " + error);
  }
}

// Counts first and erases once, so the remaining lines shift only once. With a bound of 100 and
// three lines of 39 bytes, the total is 120; dropping one leaves 80. A single line bigger than the
// bound is dropped as well.
void EventQueue::DropOldestBeyondBound() {
  std::size_t dropped = 0;
  while (queuedBytes > options.MaxQueueBytes && dropped < queued.size()) queuedBytes -= queued[dropped++].size() + 1;
  if (dropped == 0) return;
  queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(dropped));
  Engine::Log::Warning("[Firebase] Event queue over " + std::to_string(options.MaxQueueBytes) + " bytes: dropped the " +
                       std::to_string(dropped) + " oldest events");
}

void EventQueue::RewriteQueue() {
  std::string error;
  if (!Engine::DurableFile::Replace(QueueFile(options.Folder), JoinLines(queued), error)) {
    Engine::Log::Warning("[Firebase] Event queue not rewritten: " + error);
  }
}

void EventQueue::MarkSent(const std::vector<std::string>& batch) {
  // Lines are matched by their text, not their position: the upload ran without the lock, and the
  // writer may have dropped lines from the front meanwhile. The id in each line keeps two records
  // from looking the same.
  const std::set<std::string_view> sent(batch.begin(), batch.end());
  std::size_t removed = 0;
  std::erase_if(queued, [&](const std::string& line) {
    if (!sent.contains(line)) return false;
    removed += line.size() + 1;
    return true;
  });
  queuedBytes -= removed;
  std::string error;
  const std::filesystem::path sentFile = SentFile(options.Folder);
  std::error_code ignored;
  // The sent list only serves reading back: past its bound its older half goes.
  if (std::filesystem::file_size(sentFile, ignored) > options.MaxSentBytes) {
    // A missing file also leads here, since file_size then returns the largest possible value;
    // there is nothing to read and the remove has no effect.
    if (auto old = Engine::DurableFile::Read(sentFile, options.MaxSentBytes * 2, error)) {
      std::vector<std::string> lines = SplitLines(*old);
      lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2));
      Engine::DurableFile::Replace(sentFile, JoinLines(lines), error);
    } else {
      std::filesystem::remove(sentFile, ignored);
    }
  }
  // Written before the queue is rewritten, so a kill between the two leaves the batch in both
  // files rather than in neither.
  Engine::DurableFile::Append(sentFile, JoinLines(batch), error);
  RewriteQueue();
}

void EventQueue::UploadLoop() {
  // Without a collector the thread ends at once, and the destructor's join returns immediately.
  if (options.CollectorUrl.empty()) return;
  std::chrono::milliseconds retry = options.FirstRetry;
  bool failing = false;
  for (;;) {
    std::vector<std::string> batch;
    {
      std::unique_lock lock(fileMutex);
      queueChanged.wait(lock, [this] { return stopping || !queued.empty(); });
      if (stopping) return;
      const std::size_t count = std::min(options.BatchSize, queued.size());
      // Copied, because the lock is released during the upload and `queued` may change.
      batch.assign(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // Each line adds a comma and the last comma becomes the closing bracket: lines a and b give
    // "[a,b]". This needs at least one line, which the wait above and a BatchSize of 1 or more
    // provide.
    std::string body = "[";
    for (const std::string& line : batch) (body += line) += ',';
    body.back() = ']';
    const HttpClient::Response answer =
        HttpClient::Post(options.CollectorUrl, body, "application/json", options.UploadTimeout, &stopping);
    std::unique_lock lock(fileMutex);
    // Checked before `stopping`, so a batch accepted during shutdown is still marked as sent and
    // not posted again next time.
    if (answer.Ok) {
      if (failing) Engine::Log::Info("[Firebase] Event upload works again");
      failing = false;
      retry = options.FirstRetry;
      MarkSent(batch);
      queueChanged.notify_all();
      continue;
    }
    if (stopping) return;
    // Only the first failure in a row is logged; the next success clears the flag and reports the
    // recovery.
    if (!failing) {
      Engine::Log::Warning("[Firebase] Event upload failed (" + answer.Error + "); events stay queued and are retried");
    }
    failing = true;
    // Newly written events also signal this condition, but only `stopping` ends the wait early, so
    // a busy game does not shorten the back-off.
    queueChanged.wait_for(lock, retry, [this] { return stopping.load(); });
    // By default the waits are 1, 2, 4, 8, 16 and 32 s, then 60 s each time until an upload
    // succeeds.
    retry = std::min(retry * 2, options.LongestRetry);
  }
}

}  // namespace Platform
