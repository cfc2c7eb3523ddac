#pragma once
// The base of a client that puts requests on the wire itself (libcurl, the browser's fetch, the
// tests' scripted one): a GET and a POST are one request without or with a body, and an answer that
// arrived is judged by the same rules.
#include "platform/net/http_client.h"

namespace platform {

class HttpTransport : public HttpClient {
 public:
  static constexpr size_t kDefaultMaxAnswerBytes = size_t{4} * 1024 * 1024;

  RequestId Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds,
                HttpCallback callback) final;
  RequestId Post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                 double timeoutSeconds, HttpCallback callback) final;

  // The error of an answer that arrived but is no success: "HTTP <status>".
  static std::string StatusError(long status);
  // The error of an answer that grew past `maxAnswerBytes` (its body is dropped).
  static std::string TooLargeError(size_t maxAnswerBytes);

 protected:
  // One request: a POST of `*body`, or a GET when `body` is null.
  virtual RequestId Start(const std::string& url, const HttpHeaders& headers, const std::string* body,
                          double timeoutSeconds, HttpCallback callback) = 0;
};

}  // namespace platform
