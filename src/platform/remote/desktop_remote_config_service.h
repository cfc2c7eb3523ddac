#pragma once
// Remote configuration on the desktop: "fetching" reads a JSON object of values from the file named
// by the setting "remote.config_file". An absent or unreadable file is a failed fetch. Like the
// hosted service it throttles: at most "remote.max_fetches_per_hour" fetches (default 5) per hour.
// Every request is answered inside the call.
#include <deque>

#include "platform/core/log.h"
#include "platform/remote/remote_config_service.h"

namespace platform {

class DesktopRemoteConfigService : public RemoteConfigService {
 public:
  void SetDefaultsAsync(const std::map<std::string, RemoteConfigValue>& defaults, Done done) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, Done done) override;
  void ActivateAsync(Done done) override;
  ConfigInfo Info() const override { return _info; }
  RemoteConfigValue GetValue(const std::string& key) const override;

 private:
  using Values = std::map<std::string, RemoteConfigValue>;
  bool Throttled(std::chrono::system_clock::time_point now);
  void Fail(FetchFailureReason reason, const std::string& why, const Done& done,
            LogLevel level = LogLevel::Warn);

  Values _defaults;
  Values _fetched;
  Values _active;
  bool _hasFetched = false;
  ConfigInfo _info;
  std::deque<std::chrono::system_clock::time_point> _recentFetches;
};

}  // namespace platform
