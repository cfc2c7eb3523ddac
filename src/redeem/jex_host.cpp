/*
 * Ties HTTP answers and timed actions to the lifetime of the host. Each callback holds a weak
 * pointer to `_alive`, whose only lasting owner is the host, so a failed lock means the host is
 * gone. Requests pass through Guard, which also checks the caller and the owner, and their ids
 * stay in `_requests` until answered so that the destructor can cancel the rest.
 */
#include "redeem/jex_host.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace JexNS {

JexHost::JexHost(platform::Lifetime owner) : _owner(owner), _alive(std::make_shared<JexHost*>(this)) {
  // Answers are delivered by the HTTP client's poll, once a frame on the main loop.
  _pollerId = platform::Engine::Instance().AddPoller([]() { platform::HttpClient::Current().Poll(); }, owner);
}

JexHost::~JexHost() {
  platform::Engine::Instance().RemovePoller(_pollerId);
  for (auto id : _requests) platform::HttpClient::Current().Cancel(id);
}

platform::HttpCallback JexHost::Guard(platform::HttpCallback callback, platform::Lifetime caller,
                                      std::shared_ptr<platform::HttpClient::RequestId> id) {
  std::weak_ptr<JexHost*> alive = _alive;
  return [alive, caller, callback = std::move(callback), id = std::move(id)](long status, std::string body,
                                                                             std::string error) {
    auto host = alive.lock();
    if (!host) return;
    auto& requests = (*host)->_requests;
    // Removed before the lifetime checks and the callback, so a dropped answer leaves the list
    // too, and a callback that destroys the host finds no finished id to cancel.
    requests.erase(std::remove(requests.begin(), requests.end(), *id), requests.end());
    if (caller.Expired() || (*host)->_owner.Expired()) return;
    callback(status, std::move(body), std::move(error));
  };
}

void JexHost::Get(const std::string& url, double timeoutSeconds, platform::HttpCallback callback,
                  platform::Lifetime caller) {
  // The guard is built before the client has given out an id, so both share this cell, which is
  // filled once the request has started.
  auto id = std::make_shared<platform::HttpClient::RequestId>(0);
  *id = platform::HttpClient::Current().Get(url, {}, timeoutSeconds, Guard(std::move(callback), caller, id));
  _requests.push_back(*id);
}

void JexHost::Post(const std::string& url, const platform::HttpHeaders& headers, const std::string& body,
                   double timeoutSeconds, platform::HttpCallback callback, platform::Lifetime caller) {
  auto id = std::make_shared<platform::HttpClient::RequestId>(0);
  *id = platform::HttpClient::Current().Post(url, headers, body, timeoutSeconds,
                                             Guard(std::move(callback), caller, id));
  _requests.push_back(*id);
}

void JexHost::After(double seconds, std::function<void()> action) {
  std::weak_ptr<JexHost*> alive = _alive;
  platform::Engine::Instance().After(
      seconds,
      [alive, action = std::move(action)]() {
        if (alive.lock()) action();
      },
      platform::Clock::Real, _owner);
}

}  // namespace JexNS
