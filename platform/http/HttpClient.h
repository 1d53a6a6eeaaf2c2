#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Platform {

// Blocking HTTP(S) requests with libcurl, for the stand-ins' worker threads (never the main
// thread). Only http:// and https:// addresses are followed, redirects included; a body larger
// than `MaxBodyBytes` is refused rather than held in memory.
class HttpClient {
 public:
  static constexpr std::size_t MaxBodyBytes = 1 << 20;

  struct Response {
    bool Ok = false;     // a whole answer with a 2xx status arrived
    long Status = 0;     // HTTP status, 0 when none arrived
    std::string Body;
    std::string Error;   // why it is not Ok, readable
  };

  static Response Get(const std::string& url, std::chrono::milliseconds timeout);
  static Response Post(const std::string& url, const std::string& body, const std::string& contentType,
                       std::chrono::milliseconds timeout);
};

}  // namespace Platform
