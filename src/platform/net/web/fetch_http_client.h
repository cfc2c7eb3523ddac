#pragma once
// HttpClient on the browser's fetch (emscripten's fetch API). The browser finishes requests between
// frames; their answers wait here and are delivered by Poll() on the main loop, as on the desktop. A
// request is put on the wire once per call (the browser does not send a POST again by itself);
// answers are size-capped after arrival, and redirects are the browser's to follow (same origin).
#include <map>
#include <memory>
#include <vector>

#include "platform/net/http_transport.h"

namespace platform {

class FetchHttpClient : public HttpTransport {
 public:
  explicit FetchHttpClient(size_t maxAnswerBytes = kDefaultMaxAnswerBytes);
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return _transfers.size(); }
  // The browser cannot be waited on: answers arrive between frames.
  void Wait(int) override {}

  struct Transfer;
  // Called by the browser when a request ends (answer, failure or time-out).
  void Finished(RequestId id, long status, std::string body, std::string error);

 protected:
  RequestId Start(const std::string& url, const HttpHeaders& headers, const std::string* body,
                  double timeoutSeconds, HttpCallback callback) override;

 private:
  size_t _maxAnswerBytes;
  RequestId _nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  struct Answer {
    RequestId id;
    long status;
    std::string body, error;
  };
  std::vector<Answer> _answers;
};

}  // namespace platform
