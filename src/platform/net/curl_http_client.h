#pragma once
// HttpClient on a libcurl multi handle. Certificates and host names are always verified, only
// http and https are spoken, redirects are not followed and answers are size-capped. A POST goes
// on the wire at most once per call: it gets a connection of its own.
#include <map>

#include "platform/net/http_client.h"

namespace platform {

class CurlHttpClient : public HttpClient {
 public:
  static constexpr size_t kDefaultMaxAnswerBytes = size_t{4} * 1024 * 1024;

  explicit CurlHttpClient(size_t maxAnswerBytes = kDefaultMaxAnswerBytes);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds,
                HttpCallback callback) override;
  RequestId Post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                 double timeoutSeconds, HttpCallback callback) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return _transfers.size(); }
  void Wait(int maxMilliseconds) override;

  struct Transfer;

 private:
  RequestId Start(const std::string& url, const HttpHeaders& headers, const std::string* body,
                  double timeoutSeconds, HttpCallback callback);

  void* _multi;
  size_t _maxAnswerBytes;
  RequestId _nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
};

}  // namespace platform
