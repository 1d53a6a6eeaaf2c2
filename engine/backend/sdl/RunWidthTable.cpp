/*
 * Finds and keeps widths in the one place a run hashes to, so a lookup examines a single entry.
 * The hash only picks the place; `Find` then compares face, length and bytes.
 */
#include "engine/backend/sdl/RunWidthTable.h"

#include <algorithm>

namespace Engine::Sdl {

RunWidthTable::RunWidthTable() : entries(Places) {}

std::size_t RunWidthTable::PlaceOf(std::size_t face, std::string_view run) {
  // FNV-1a over the face and the bytes.
  std::uint64_t hash = 14695981039346656037ull ^ face;
  for (const char c : run) {
    // Without the unsigned cast, bytes from 0x80 up could be sign-extended into the upper bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash % Places);
}

std::optional<float> RunWidthTable::Find(std::size_t face, std::string_view run) const {
  if (run.size() > LongestRun) return std::nullopt;
  const Entry& entry = entries[PlaceOf(face, run)];
  // `Used` tells a fresh entry from an empty run of face 0.
  if (!entry.Used || entry.Face != face || entry.Length != run.size()) return std::nullopt;
  if (!std::equal(run.begin(), run.end(), entry.Text.begin())) return std::nullopt;
  return entry.Width;
}

void RunWidthTable::Keep(std::size_t face, std::string_view run, float width) {
  if (run.size() > LongestRun) return;
  Entry& entry = entries[PlaceOf(face, run)];
  entry.Face = static_cast<std::uint32_t>(face);
  entry.Length = static_cast<std::uint8_t>(run.size());
  entry.Used = true;
  // Older bytes may remain after these; `Length` keeps them out of comparisons.
  std::copy(run.begin(), run.end(), entry.Text.begin());
  entry.Width = width;
}

}  // namespace Engine::Sdl
