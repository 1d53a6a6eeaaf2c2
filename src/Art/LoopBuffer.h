#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Art {

// A buffer of samples that wraps around: whatever is added past its end lands at its beginning,
// which is what makes a rendered piece of music loop seamlessly.
class LoopBuffer {
 public:
  explicit LoopBuffer(std::size_t length) : samples(length, 0.0f) {}

  // Adds `values` from `index` on, continuing at the beginning past the end.
  void Add(long index, std::span<const float> values) {
    const long size = static_cast<long>(samples.size());
    auto at = static_cast<std::size_t>(((index % size) + size) % size);
    for (const float value : values) {
      samples[at] += value;
      if (++at == samples.size()) at = 0;
    }
  }
  const std::vector<float>& Samples() const { return samples; }

 private:
  std::vector<float> samples;
};

}  // namespace Art
