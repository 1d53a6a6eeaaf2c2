#include "engine/core/Mathf.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

// Ken Perlin's reference permutation ("Improved Noise", 2002), doubled so that p[i + 1] never wraps.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr std::array<std::uint8_t, 512> MakeDoubled() {
  std::array<std::uint8_t, 512> p{};
  for (int i = 0; i < 512; ++i) p[i] = kPermutation[i & 255];
  return p;
}

constexpr std::array<std::uint8_t, 512> p = MakeDoubled();

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the lattice, so the noise is C2-smooth.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The cell's index in the permutation, 0..255; fmod instead of an integer cast so that no float
// input can overflow.
int LatticeIndex(double cell) {
  const double wrapped = std::fmod(cell, 256.0);
  return static_cast<int>(wrapped < 0.0 ? wrapped + 256.0 : wrapped) & 255;
}

double Mix(double t, double a, double b) { return a + t * (b - a); }

// The reference gradient function with z = 0: one of the twelve cube-edge directions.
double Grad(int hash, double x, double y) {
  const int h = hash & 15;
  const double u = h < 8 ? x : y;
  const double v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
  return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // Doubles keep the fractional part exact far from the origin; the lattice repeats every 256 units.
  const double fx = std::floor(static_cast<double>(x));
  const double fy = std::floor(static_cast<double>(y));
  const double dx = static_cast<double>(x) - fx;
  const double dy = static_cast<double>(y) - fy;
  const int xi = LatticeIndex(fx);
  const int yi = LatticeIndex(fy);

  const double u = Fade(dx);
  const double v = Fade(dy);
  // The corner hashes of the reference noise(x, y, z) at z = 0, so the values are exactly its slice.
  const int a = p[xi] + yi;
  const int b = p[xi + 1] + yi;
  const double n = Mix(v, Mix(u, Grad(p[p[a]], dx, dy), Grad(p[p[b]], dx - 1.0, dy)),
                       Mix(u, Grad(p[p[a + 1]], dx, dy - 1.0), Grad(p[p[b + 1]], dx - 1.0, dy - 1.0)));
  return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace Engine
