/*
 * Calls write until the whole text is out, advancing by what each call accepted: 10 bytes may go
 * as 4, then 6. An empty text succeeds without a call.
 */
#include "engine/core/WriteAll.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Engine {

bool WriteAll(int fd, const std::string& text, std::string& error) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    // Interrupted before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a write of nothing would never end the loop
      error = "write failed: " + (n < 0 ? std::error_code(errno, std::generic_category()).message() : "nothing was written");
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace Engine
