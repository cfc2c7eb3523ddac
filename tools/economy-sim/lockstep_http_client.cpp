/*
 * Turns an asynchronous HTTP client into one whose answers arrive at a predictable frame. Get and
 * Post only differ in the call they start; both go through Queue, which drives the wire client
 * until the answer is in and appends it to _answered. Poll then hands the stored answers to their
 * callbacks in id order, and Cancel drops one that has not been handed over yet.
 */
#include "lockstep_http_client.h"

#include <algorithm>
#include <utility>

namespace economysim {

LockstepHttpClient::LockstepHttpClient(std::unique_ptr<platform::HttpClient> wire) : _wire(std::move(wire)) {}

platform::HttpClient::RequestId LockstepHttpClient::Queue(
    const std::function<void(platform::HttpCallback)>& start, platform::HttpCallback callback) {
  Answer answer;
  answer.id = _nextId++;
  answer.callback = std::move(callback);
  bool done = false;
  start([&answer, &done](long status, std::string body, std::string error) {
    answer.status = status;
    answer.body = std::move(body);
    answer.error = std::move(error);
    done = true;
  });
  // The wire's own time-out ends the wait when the server does not answer.
  // The transfer starts moving in Poll; Wait only sleeps until the socket has something.
  _wire->Poll();
  // answer and done are captured by reference, so this function must not return while the wire
  // could still call back. A wire with nothing pending ends the loop even when no answer came.
  while (!done && _wire->Pending() > 0) {
    _wire->Wait(50);
    _wire->Poll();
  }
  // The callback still runs in this case, with status 0 and this text.
  if (!done) answer.error = "no answer";
  const RequestId id = answer.id;
  _answered.push_back(std::move(answer));
  return id;
}

platform::HttpClient::RequestId LockstepHttpClient::Get(const std::string& url,
                                                        const platform::HttpHeaders& headers,
                                                        double timeoutSeconds,
                                                        platform::HttpCallback callback) {
  return Queue(
      [&](platform::HttpCallback done) { _wire->Get(url, headers, timeoutSeconds, std::move(done)); },
      std::move(callback));
}

platform::HttpClient::RequestId LockstepHttpClient::Post(const std::string& url,
                                                         const platform::HttpHeaders& headers,
                                                         const std::string& body, double timeoutSeconds,
                                                         platform::HttpCallback callback) {
  return Queue(
      [&](platform::HttpCallback done) { _wire->Post(url, headers, body, timeoutSeconds, std::move(done)); },
      std::move(callback));
}

void LockstepHttpClient::Cancel(RequestId id) {
  std::erase_if(_answered, [id](const Answer& answer) { return answer.id == id; });
}

void LockstepHttpClient::Poll() {
  // Requests started by a callback are answered in the next frame; one cancelled by a callback is not.
  const RequestId lastDue = _nextId - 1;
  // With _nextId at 4, lastDue is 3: a request made inside callback 3 gets id 4 and stays queued.
  while (!_answered.empty() && _answered.front().id <= lastDue) {
    // Taken off the queue before the call, because the callback may itself add to or erase from
    // _answered.
    Answer answer = std::move(_answered.front());
    _answered.pop_front();
    if (answer.callback) answer.callback(answer.status, std::move(answer.body), std::move(answer.error));
  }
}

}  // namespace economysim
