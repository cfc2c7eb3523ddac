#pragma once
// HTTP for a simulation on the virtual clock: each request goes to the (loopback) server at once and
// its answer is awaited in real time, then handed to the game by the next Poll, that is in the next
// frame. The answer's frame does not depend on how busy the machine is, so a seeded run plays the same
// every time; the virtual clock never waits for the network.
#include <deque>
#include <functional>
#include <memory>

#include "platform/net/http_client.h"

namespace economysim {

class LockstepHttpClient : public platform::HttpClient {
 public:
  explicit LockstepHttpClient(std::unique_ptr<platform::HttpClient> wire);

  RequestId Get(const std::string& url, const platform::HttpHeaders& headers, double timeoutSeconds,
                platform::HttpCallback callback) override;
  RequestId Post(const std::string& url, const platform::HttpHeaders& headers, const std::string& body,
                 double timeoutSeconds, platform::HttpCallback callback) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return _answered.size(); }
  void Wait(int) override {}
  bool AnswersInRealTime() const override { return false; }

 private:
  struct Answer {
    RequestId id = 0;
    long status = 0;
    std::string body;
    std::string error;
    platform::HttpCallback callback;
  };
  // Starts the request on the wire with `start`, waits for its answer and queues it for the next Poll.
  RequestId Queue(const std::function<void(platform::HttpCallback)>& start, platform::HttpCallback callback);

  std::unique_ptr<platform::HttpClient> _wire;
  RequestId _nextId = 1;
  std::deque<Answer> _answered;
};

}  // namespace economysim
