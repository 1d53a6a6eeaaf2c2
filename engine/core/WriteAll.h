#pragma once

#include <string>

namespace Engine {

// Writes all of `text` to the open file `fd`, going on after interrupted and short writes; false,
// with `error` set to "write failed: <reason>", when a write fails or writes nothing.
bool WriteAll(int fd, const std::string& text, std::string& error);

}  // namespace Engine
