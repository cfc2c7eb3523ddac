#pragma once
// Asynchronous HTTP for the main loop: requests are started at once, their answers are delivered by
// Poll(), which the main loop calls once per frame. Nothing is delivered on another thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// status: the HTTP status of the answer, 0 when none arrived. error: empty for a 2xx answer,
// otherwise the transport's text (time-out, refused connection, "HTTP 500", answer too large).
using HttpCallback = std::function<void(long status, std::string body, std::string error)>;

class HttpClient {
 public:
  using RequestId = uint64_t;

  virtual ~HttpClient() = default;

  virtual RequestId Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds,
                        HttpCallback callback) = 0;
  virtual RequestId Post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                         double timeoutSeconds, HttpCallback callback) = 0;
  // The request's callback will not run (the request is dropped if still in flight).
  virtual void Cancel(RequestId id) = 0;
  // Advances the transfers and runs the callbacks of finished requests, on the calling thread.
  virtual void Poll() = 0;
  // Requests started and not yet delivered or cancelled.
  virtual size_t Pending() const = 0;
  // Blocks up to `maxMilliseconds` or until a transfer has something to do; for command-line
  // tools and the headless loop.
  virtual void Wait(int maxMilliseconds) = 0;
  // True when answers come over a real network in real time, so a virtual clock has to wait for
  // them; a scripted client answers when it is told to and says false.
  virtual bool AnswersInRealTime() const { return true; }

  // The process-wide client (libcurl, or the browser's fetch, until something else is installed).
  static HttpClient& Current();
  // The process-wide client if one has been made or installed, else null (makes none).
  static HttpClient* IfMade();
  static void Install(std::unique_ptr<HttpClient> client);
};

}  // namespace platform
