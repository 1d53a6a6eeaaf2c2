/*
 * Turns each request into one libcurl transfer on a fresh handle. `Get`, `Head` and `Post` differ
 * only in what they pass to `Perform`, which sets the options, runs `Transfer` and turns curl's
 * result and the HTTP status into a `Response`. A failed transfer comes back as text in `Error`.
 * Requests share no state here apart from curl's one-time global setup.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace Platform {
namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Global setup is not thread-safe in every libcurl, so `call_once` makes simultaneous first
// requests wait for a single run.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
  auto& body = *static_cast<std::string*>(target);
  const size_t bytes = size * count;
  // Checked before appending, so the body stays within 1,048,576 bytes: with 1,048,000 held, a
  // chunk of 576 fits and one of 577 is refused.
  if (body.size() + bytes > HttpClient::MaxBodyBytes) return 0;  // curl then fails the transfer
  body.append(data, bytes);
  return bytes;
}

// Non-zero ends the transfer.
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return cancel && static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// Runs the transfer. With `cancel`, through a multi handle that wakes every 50 ms, so the progress
// callback sees a cancel at once rather than within curl's idle second (a long poll waiting on its
// server ends as soon as its worker shuts down).
CURLcode Transfer(CURL* handle, const std::atomic<bool>* cancel) {
  // With no flag to watch, curl's plain blocking call is enough.
  if (!cancel) return curl_easy_perform(handle);
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, handle);
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  // Stands when the loop broke off before curl reported the transfer done; a finished transfer
  // replaces it with its own result, success or error.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  // The easy handle belongs to the caller, so it is detached before the multi handle goes and can
  // still be asked for the status afterwards.
  curl_multi_remove_handle(multi, handle);
  curl_multi_cleanup(multi);
  return result;
}

enum class Method { Get, Head, Post };

HttpClient::Response Perform(Method method, const std::string& url, const std::string* postBody, const std::string& contentType,
                             std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
  InitialiseOnce();
  HttpClient::Response response;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.Error = "no HTTP client";
    return response;
  }
  // curl keeps only a pointer to the header list, so the list must live until `Transfer` returns.
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, HttpClient::MaxRedirects);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: safe on worker threads
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.Body);
  if (cancel) {
    // curl calls the progress callback only with this option off, so without it a cancel would go
    // unseen.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
  }
  if (method == Method::Head) curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  if (method == Method::Post) {
    headers.reset(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // curl does not copy this data either: `postBody` must be non-null for a POST and outlive the
    // transfer. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  }
  const CURLcode result = Transfer(handle, cancel);
  // Read before the result is judged, so a failed transfer can still carry a status: a 200 whose
  // body grew too large has `Ok` false and `Status` 200.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
  if (result != CURLE_OK) {
    response.Error = result == CURLE_WRITE_ERROR ? "answer larger than 1 MB" : curl_easy_strerror(result);
    // A partial body is dropped, while a complete answer with an error status keeps its body: a
    // 404 gives "HTTP 404" and whatever the server sent.
    response.Body.clear();
  } else if (response.Status < 200 || response.Status > 299) {
    response.Error = "HTTP " + std::to_string(response.Status);
  } else {
    response.Ok = true;
  }
  return response;
}

}  // namespace

HttpClient::Response HttpClient::Get(const std::string& url, std::chrono::milliseconds timeout,
                                     const std::atomic<bool>* cancel) {
  return Perform(Method::Get, url, nullptr, {}, timeout, cancel);
}

HttpClient::Response HttpClient::Head(const std::string& url, std::chrono::milliseconds timeout,
                                      const std::atomic<bool>* cancel) {
  return Perform(Method::Head, url, nullptr, {}, timeout, cancel);
}

HttpClient::Response HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                                      std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
  return Perform(Method::Post, url, &body, contentType, timeout, cancel);
}

}  // namespace Platform
