#pragma once
// The long-lived owner of the redeem client's waits and HTTP exchanges. Answers and waits arrive on
// the main loop (the host hooks the HTTP client's poll into the engine's frame); once the host or its
// owner is gone, none of its callbacks runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/lifetime.h"
#include "platform/net/http_client.h"

namespace JexNS {

class JexHost {
 public:
  // `owner`: the behaviour the host belongs to (unowned for tools and tests).
  explicit JexHost(platform::Lifetime owner = {});
  ~JexHost();
  JexHost(const JexHost&) = delete;
  JexHost& operator=(const JexHost&) = delete;

  // `caller`: the answer is dropped once it has expired (a screen that asked and was destroyed).
  void Get(const std::string& url, double timeoutSeconds, platform::HttpCallback callback,
           platform::Lifetime caller = {});
  void Post(const std::string& url, const platform::HttpHeaders& headers, const std::string& body,
            double timeoutSeconds, platform::HttpCallback callback, platform::Lifetime caller = {});
  // Runs `action` after `seconds` on the engine's unscaled clock.
  void After(double seconds, std::function<void()> action);

 private:
  platform::HttpCallback Guard(platform::HttpCallback callback, platform::Lifetime caller,
                               std::shared_ptr<platform::HttpClient::RequestId> id);

  platform::Lifetime _owner;
  std::shared_ptr<JexHost*> _alive;
  std::vector<platform::HttpClient::RequestId> _requests;
  int _pollerId = -1;
};

}  // namespace JexNS
