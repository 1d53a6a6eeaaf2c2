#include "engine/core/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <type_traits>

namespace Engine {
namespace {

using Json = nlohmann::json;

std::string Describe(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Count(std::size_t n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

// The error the reader stopped at, kept for a possible repair.
struct ParseError {
  std::size_t End = 0;  // byte just past the token the reader gave up on
  std::string Token;
  int Id = 0;
  bool InText = false;  // the reader was inside a text
};

// Collects the top-level entries of one object, straight from the reader's events: nested values
// are only counted, never built, so no input makes this deep or large.
class EntryCollector : public nlohmann::json_sax<Json> {
 public:
  SettingsFile::Values entries;
  std::vector<SettingsFile::Dropped> skipped;
  std::optional<ParseError> error;
  bool notAnObject = false;
  bool tooDeep = false;
  // The top-level key whose value is being read, if any.
  std::optional<std::string> pendingKey;

  bool ReadingTopLevelValue() const { return depth == 1 && pendingKey.has_value(); }

  bool null() override { return Scalar("a null"); }
  bool boolean(bool) override { return Scalar("a true or false"); }
  bool number_integer(number_integer_t number) override {
    if (number >= INT_MIN && number <= INT_MAX) return Keep(static_cast<int>(number));
    return Scalar("an integer beyond the int range");
  }
  bool number_unsigned(number_unsigned_t number) override {
    if (number <= static_cast<std::uint64_t>(INT_MAX)) return Keep(static_cast<int>(number));
    return Scalar("an integer beyond the int range");
  }
  bool number_float(number_float_t number, const string_t& text) override {
    // A whole number beyond 64 bits reaches here as a real: it is still an integer beyond int.
    if (text.find_first_of(".eE") == std::string::npos) return Scalar("an integer beyond the int range");
    // Below the midpoint between FLT_MAX and the next power of two a double rounds to a finite
    // float; the shortest text of FLT_MAX itself ("3.4028235e+38") reads as a double just above it.
    if (std::fabs(number) < 0x1.ffffffp+127) return Keep(static_cast<float>(std::clamp<double>(number, -FLT_MAX, FLT_MAX)));
    return Scalar("a number beyond the float range");
  }
  bool string(string_t& text) override {
    if (depth == 1) return Keep(std::move(text));
    return Scalar("a text");
  }
  bool binary(binary_t&) override { return Scalar("binary data"); }
  bool start_object(std::size_t) override { return Open("an object", /*isObject=*/true); }
  bool start_array(std::size_t) override { return Open("an array", /*isObject=*/false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    if (depth == 1) pendingKey = std::move(name);
    return true;
  }
  bool parse_error(std::size_t end, const std::string& token, const nlohmann::detail::exception& failure) override {
    error = ParseError{end, token, failure.id, std::string_view(failure.what()).find("invalid string") != std::string_view::npos};
    return false;
  }

 private:
  bool Keep(SettingsFile::Value value) {
    if (depth != 1) return Scalar("");
    entries.insert_or_assign(*pendingKey, std::move(value));
    pendingKey.reset();
    return true;
  }

  // A value the store cannot hold: dropped at the top level, counted inside a nested one.
  bool Scalar(const char* description) {
    if (depth == 0) {
      notAnObject = true;
      return false;
    }
    if (depth > 1) {
      ++nestedValues;
      return true;
    }
    Drop(description);
    return true;
  }

  void Drop(std::string description) {
    entries.erase(*pendingKey);
    skipped.push_back({std::move(*pendingKey), std::move(description)});
    pendingKey.reset();
  }

  bool Open(const char* kind, bool isObject) {
    if (depth == 0 && !isObject) {
      notAnObject = true;
      return false;
    }
    if (depth == 1) {
      nestedKind = kind;
      nestedValues = 0;
    } else if (depth > 1) {
      ++nestedValues;
    }
    if (++depth > SettingsFile::MaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }

  bool Close() {
    if (--depth == 1) Drop(std::string(nestedKind) + " of " + Count(nestedValues, "value"));
    return true;
  }

  int depth = 0;  // 1 inside the top-level object
  const char* nestedKind = "";
  std::size_t nestedValues = 0;
};

// Index of the unescaped quote that opens the text containing byte `inside`, if any.
std::optional<std::size_t> OpeningQuote(std::string_view text, std::size_t inside) {
  for (std::size_t i = inside; i-- > 0;) {
    if (text[i] != '"') continue;
    std::size_t backslashes = 0;
    while (i > backslashes && text[i - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return i;
  }
  return std::nullopt;
}

// Index just past the quote that closes a text whose content goes on at `from`, if any.
std::optional<std::size_t> PastClosingQuote(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return std::nullopt;
}

struct Repair {
  std::size_t Begin;
  std::size_t End;
  std::string Description;
};

// The span of a single unreadable value the reader stopped at: a number too large for it, or a text
// with bytes that are not UTF-8 or with raw control characters. Replacing it with null lets the
// rest of the file be read; anything else is not a value that can be cut out.
std::optional<Repair> UnreadableValue(std::string_view text, const ParseError& error) {
  constexpr int NumberOverflow = 406;
  if (error.End > text.size()) return std::nullopt;
  if (error.Id == NumberOverflow && error.Token.size() <= error.End) {
    return Repair{error.End - error.Token.size(), error.End,
                  "a number of " + Count(error.Token.size(), "character") + " beyond the range of reals"};
  }
  if (!error.InText || error.End == 0) return std::nullopt;
  const std::optional<std::size_t> open = OpeningQuote(text, error.End - 1);
  // The reader stops on the byte it could not take, which may be the closing quote itself (after a
  // lead byte whose sequence it cut short).
  const std::optional<std::size_t> end = PastClosingQuote(text, error.End - 1);
  if (!open || !end) return std::nullopt;
  return Repair{*open, *end, "a text of " + Count(*end - *open - 2, "byte") + " that cannot be read (not UTF-8, or a raw control character)"};
}

}  // namespace

SettingsFile::Contents SettingsFile::Parse(std::string_view original) {
  // Each unreadable value is cut out and the text read again, a bounded number of times.
  constexpr int MaxRepairs = 16;
  std::string repaired;
  std::string_view text = original;
  std::map<std::string, std::string, std::less<>> repairs;  // key -> what was cut out of its value
  for (int attempt = 0;; ++attempt) {
    EntryCollector collector;
    const bool parsed = Json::sax_parse(text, &collector, Json::input_format_t::json, /*strict=*/true);
    Contents contents;
    if (parsed) {
      contents.Entries = std::move(collector.entries);
      contents.Skipped = std::move(collector.skipped);
      for (Dropped& dropped : contents.Skipped) {
        if (const auto found = repairs.find(dropped.Key); found != repairs.end()) dropped.Description = found->second;
      }
      return contents;
    }
    if (collector.notAnObject) {
      contents.Refusal = "is not a JSON object";
      return contents;
    }
    if (collector.tooDeep) {
      contents.Refusal = "nests values deeper than " + std::to_string(MaxDepth) + " levels";
      return contents;
    }
    const std::optional<Repair> repair =
        collector.error && attempt < MaxRepairs ? UnreadableValue(text, *collector.error) : std::nullopt;
    if (!repair) {
      contents.Refusal = "is not valid JSON";
      // A position in the original text; after a repair the text has moved.
      if (collector.error && attempt == 0) contents.Refusal += " (stopped at byte " + std::to_string(collector.error->End) + ")";
      return contents;
    }
    if (collector.ReadingTopLevelValue()) repairs.insert_or_assign(*collector.pendingKey, repair->Description);
    repaired = std::string(text.substr(0, repair->Begin)) + "null" + std::string(text.substr(repair->End));
    text = repaired;
  }
}

SettingsFile::Contents SettingsFile::Read(const std::filesystem::path& file) {
  Contents contents;
  // Looked at before opening: opening a FIFO blocks and opening a device may do something.
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) contents.Missing = true;
    else contents.Refusal = "cannot be read (" + Describe(errno) + ")";
    return contents;
  }
  const auto notRegular = [&contents](mode_t mode) {
    if (S_ISREG(mode)) return false;
    contents.Refusal = S_ISDIR(mode) ? "is a folder, not a file"
                       : S_ISFIFO(mode) ? "is a FIFO, not a file"
                       : S_ISSOCK(mode) ? "is a socket, not a file"
                                        : "is a device, not a file";
    return true;
  };
  if (notRegular(info.st_mode)) return contents;

  // Non-blocking: should a FIFO have taken the file's place since, opening it does not wait.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    contents.Refusal = "cannot be read (" + Describe(errno) + ")";
    return contents;
  }
  std::string text;
  const auto tooLarge = [&contents] {
    contents.Refusal = "is larger than " + std::to_string(MaxBytes / 1024) + " KiB";
  };
  if (::fstat(fd, &info) != 0) {
    contents.Refusal = "cannot be read (" + Describe(errno) + ")";
  } else if (!notRegular(info.st_mode)) {
    if (static_cast<std::uintmax_t>(info.st_size) > MaxBytes) tooLarge();
    // Read to at most one byte past the cap: a file that grows meanwhile is still refused.
    text.resize(MaxBytes + 1);
    std::size_t length = 0;
    while (contents.Refusal.empty() && length < text.size()) {
      const ssize_t n = ::read(fd, text.data() + length, text.size() - length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) contents.Refusal = "cannot be read (" + Describe(errno) + ")";
      if (n <= 0) break;
      length += static_cast<std::size_t>(n);
    }
    if (contents.Refusal.empty() && length > MaxBytes) tooLarge();
    text.resize(length);
  }
  ::close(fd);
  if (!contents.Refusal.empty()) return contents;
  return Parse(text);
}

namespace {

// The shortest decimal that reads back as the same float, so 0.15f is written "0.15" rather than
// the double 0.15000000596046448; exact in the rare case where the double reading would round away.
Json FloatToJson(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  const auto read = std::from_chars(buffer, written.ptr, shortest);
  if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != value) {
    shortest = static_cast<double>(value);
  }
  return shortest;
}

}  // namespace

std::string SettingsFile::Format(const Values& values) {
  Json document = Json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    std::visit(
        [&document, &key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            document[key] = FloatToJson(v);
          } else {
            document[key] = v;
          }
        },
        entry.second);
  }
  return document.dump(2) + "\n";
}

}  // namespace Engine
