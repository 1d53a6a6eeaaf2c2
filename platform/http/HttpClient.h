#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace Platform {

// Blocking HTTP(S) requests with libcurl, for the stand-ins' worker threads (never the main
// thread). Only http:// and https:// addresses are followed, redirects included (at most
// `MaxRedirects`); a body larger than `MaxBodyBytes` is refused rather than held in memory. The
// time-out bounds the connection and the whole exchange.
class HttpClient {
 public:
  static constexpr std::size_t MaxBodyBytes = 1 << 20;
  static constexpr long MaxRedirects = 5;

  struct Response {
    bool Ok = false;     // a whole answer with a 2xx status arrived
    long Status = 0;     // HTTP status, 0 when none arrived
    std::string Body;
    std::string Error;   // why it is not Ok, readable
  };

  // `cancel`, when given, ends the request early once it turns true (a shutting-down worker).
  static Response Get(const std::string& url, std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);
  // A HEAD request: the status and headers only, no body is read whatever the server sends.
  static Response Head(const std::string& url, std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);
  static Response Post(const std::string& url, const std::string& body, const std::string& contentType,
                       std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace Platform
