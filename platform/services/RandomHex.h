#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// `digits` lower-case hexadecimal digits from the system's entropy source, for ids that must differ
// between installations and runs (never the game's seeded generator, which repeats by design).
std::string RandomHex(std::size_t digits);

}  // namespace Platform
