#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// An image in memory: RGBA, 8 bits per channel, rows from the top. Backends upload it on first use
// and again whenever `Version` changes.
class Texture {
 public:
  Texture(std::string name, int width, int height);

  const std::string& Name() const { return name; }
  int Width() const { return width; }
  int Height() const { return height; }
  std::uint64_t Id() const { return id; }
  std::uint32_t Version() const { return version; }

  std::uint8_t* Pixels() { return pixels.data(); }
  const std::uint8_t* Pixels() const { return pixels.data(); }
  void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Call after writing pixels so backends upload the new content.
  void MarkChanged() { ++version; }

  FilterMode Filter = FilterMode::Bilinear;
  WrapMode Wrap = WrapMode::Clamp;

 private:
  std::string name;
  int width;
  int height;
  std::uint64_t id;
  std::uint32_t version = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace Engine
