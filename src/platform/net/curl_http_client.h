#pragma once
// HttpClient on a libcurl multi handle. Certificates and host names are always verified, only
// http and https are spoken, redirects are not followed and answers are size-capped. A POST goes
// on the wire at most once per call: it gets a connection of its own.
#include <map>

#include "platform/net/http_transport.h"

namespace platform {

class CurlHttpClient : public HttpTransport {
 public:
  explicit CurlHttpClient(size_t maxAnswerBytes = kDefaultMaxAnswerBytes);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return _transfers.size(); }
  void Wait(int maxMilliseconds) override;

  struct Transfer;

 protected:
  RequestId Start(const std::string& url, const HttpHeaders& headers, const std::string* body,
                  double timeoutSeconds, HttpCallback callback) override;

 private:
  void* _multi;
  size_t _maxAnswerBytes;
  RequestId _nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
};

}  // namespace platform
