#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// The settings file's format: one JSON object of int, float and text values, read defensively.
// Whatever the file holds, reading it ends quickly, in bounded memory and without recursion:
// - only a regular file of at most `MaxBytes` is read (a FIFO, device, folder or anything larger is
//   refused unread), and it is opened without blocking;
// - values nested deeper than `MaxDepth` refuse the file;
// - a value the store cannot hold (true, null, arrays, objects, integers beyond int, numbers beyond
//   float, a number too large for JSON's reader or a text that is not valid UTF-8) is dropped and
//   described by its type and size, never by its content; the other values are kept.
// Anything that is not a JSON object refuses the file as a whole.
struct SettingsFile {
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  static constexpr std::size_t MaxBytes = std::size_t{1} << 20;
  static constexpr int MaxDepth = 64;

  struct Dropped {
    std::string Key;
    std::string Description;  // "an array of 3 values", never the value itself
  };

  struct Contents {
    bool Missing = false;  // no file there: an empty store
    std::string Refusal;   // why the file as a whole cannot be used ("is a FIFO"); empty when it can
    Values Entries;
    std::vector<Dropped> Skipped;
  };

  static Contents Read(const std::filesystem::path& file);
  static Contents Parse(std::string_view text);
  // The file's text for `values`: a float always with a fraction or exponent, so it reads back as one.
  static std::string Format(const Values& values);
};

}  // namespace Engine
