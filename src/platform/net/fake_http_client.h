#pragma once
// An HttpClient for unit tests: records every request and answers only when the test says so.
// Answers are delivered by the next Poll(), like the real client's.
#include <deque>
#include <functional>
#include <optional>

#include "platform/net/http_transport.h"

namespace platform {

class FakeHttpClient : public HttpTransport {
 public:
  struct Request {
    RequestId id;
    std::string method;
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds;
  };

  void Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return _open.size(); }
  void Wait(int) override {}
  bool AnswersInRealTime() const override { return false; }

  // Every request ever started, in order.
  const std::vector<Request>& Requests() const { return _requests; }
  // The oldest open request whose address ends with `suffix`.
  std::optional<Request> OpenEndingWith(const std::string& suffix) const;
  // Queues the answer of request `id` for the next Poll(). False when it is not open.
  bool Answer(RequestId id, long status, std::string body, std::string error = "");
  // From now on requests time out as the real transport's do, on `now` (seconds; a virtual clock):
  // a request left open for its time-out is answered at the next Poll() with status 0 and
  // kTimedOut. Requests started before this call count from it.
  void TimeOutOn(std::function<double()> now);
  static constexpr const char* kTimedOut = "Operation timed out";

 protected:
  RequestId Start(const std::string& url, const HttpHeaders& headers, const std::string* body,
                  double timeoutSeconds, HttpCallback callback) override;

 private:
  struct Open {
    RequestId id;
    HttpCallback callback;
    double startedAt = 0.0;
    double timeoutSeconds = 0.0;
  };
  struct Delivery {
    RequestId id;
    HttpCallback callback;
    long status;
    std::string body;
    std::string error;
  };
  RequestId _nextId = 1;
  std::vector<Request> _requests;
  std::deque<Open> _open;
  std::vector<Delivery> _queued;
  std::function<double()> _now;
};

}  // namespace platform
