#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine::Sdl {

// Widths of short runs of text already measured, per face, in a table of fixed size made once:
// looking up and keeping a width never allocates. A run is found only under its exact bytes and
// face, so a width read back is the one measured. Each run has one place, picked by a hash; a new
// run takes the place over from whatever run was there. Runs longer than `LongestRun` bytes are
// not kept.
class RunWidthTable {
 public:
  static constexpr std::size_t LongestRun = 30;
  static constexpr std::size_t Places = 4096;

  RunWidthTable();

  std::optional<float> Find(std::size_t face, std::string_view run) const;
  void Keep(std::size_t face, std::string_view run, float width);

 private:
  struct Entry {
    std::uint32_t Face = 0;
    std::uint8_t Length = 0;
    bool Used = false;
    std::array<char, LongestRun> Text{};
    float Width = 0.0f;
  };

  static std::size_t PlaceOf(std::size_t face, std::string_view run);

  std::vector<Entry> entries;
};

}  // namespace Engine::Sdl
