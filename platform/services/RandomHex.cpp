/*
 * Builds a text of hexadecimal digits, drawing a fresh random_device value for each and keeping
 * its remainder modulo 16.
 */
#include "platform/services/RandomHex.h"

#include <random>

namespace Platform {

std::string RandomHex(std::size_t digits) {
  std::random_device entropy;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(digits);
  for (std::size_t i = 0; i < digits; ++i) text += Hex[entropy() % 16];
  return text;
}

}  // namespace Platform
