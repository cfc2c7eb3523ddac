/*
 * Scripts HTTP answers for tests: Start logs the request and opens it, Answer moves it from _open
 * to _queued, and Poll runs the queued callbacks. With a clock set, Poll first answers the
 * requests whose time is up.
 */
#include "platform/net/fake_http_client.h"

#include <algorithm>

namespace platform {

HttpClient::RequestId FakeHttpClient::Start(const std::string& url, const HttpHeaders& headers,
                                            const std::string* body, double timeoutSeconds,
                                            HttpCallback callback) {
  RequestId id = _nextId++;
  _requests.push_back({id, body ? "POST" : "GET", url, headers, body ? *body : "", timeoutSeconds});
  _open.push_back({id, std::move(callback), _now ? _now() : 0.0, timeoutSeconds});
  return id;
}

void FakeHttpClient::Cancel(RequestId id) {
  std::erase_if(_open, [id](const Open& open) { return open.id == id; });
  std::erase_if(_queued, [id](const Delivery& delivery) { return delivery.id == id; });
}

std::optional<FakeHttpClient::Request> FakeHttpClient::OpenEndingWith(const std::string& suffix) const {
  // _open is in start order, so the first match is the oldest. Checking the size first keeps the
  // subtraction from wrapping when the address is shorter than the suffix.
  for (const auto& open : _open)
    for (const auto& request : _requests)
      if (request.id == open.id && request.url.size() >= suffix.size() &&
          request.url.compare(request.url.size() - suffix.size(), suffix.size(), suffix) == 0)
        return request;
  return std::nullopt;
}

bool FakeHttpClient::Answer(RequestId id, long status, std::string body, std::string error) {
  auto it = std::find_if(_open.begin(), _open.end(), [id](const Open& open) { return open.id == id; });
  if (it == _open.end()) return false;
  _queued.push_back({id, std::move(it->callback), status, std::move(body), std::move(error)});
  _open.erase(it);
  return true;
}

void FakeHttpClient::TimeOutOn(std::function<double()> now) {
  _now = std::move(now);
  for (Open& open : _open) open.startedAt = _now();
}

void FakeHttpClient::Poll() {
  if (_now) {
    const double now = _now();
    // Ids are gathered first because Answer erases from _open. Started at 10 with a time-out of 5,
    // a request expires at 15.
    std::vector<RequestId> expired;
    for (const Open& open : _open)
      if (now - open.startedAt >= open.timeoutSeconds) expired.push_back(open.id);
    for (RequestId id : expired) Answer(id, 0, "", kTimedOut);
  }
  // The queue is emptied before callbacks run, so an answer queued by a callback waits for the
  // next Poll.
  auto deliveries = std::move(_queued);
  _queued.clear();
  for (auto& delivery : deliveries)
    if (delivery.callback)
      delivery.callback(delivery.status, std::move(delivery.body), std::move(delivery.error));
}

}  // namespace platform
