#pragma once
// The remote-configuration service: registered defaults, fetched values, and the activated set the
// game reads. Every `done` runs once on the main thread, inside the call or later from the main
// loop; callers must not rely on which.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/remote/remote_config_value.h"
#include "platform/remote/task_result.h"

namespace platform {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
  std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfigService {
 public:
  using Done = std::function<void(const TaskResult&)>;

  virtual ~RemoteConfigService() = default;

  virtual void SetDefaultsAsync(const std::map<std::string, RemoteConfigValue>& defaults, Done done) = 0;
  // Fetches fresh values unless the last fetch is younger than `cacheExpiration`.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, Done done) = 0;
  // Makes the last fetched values the ones GetValue answers.
  virtual void ActivateAsync(Done done) = 0;
  virtual ConfigInfo Info() const = 0;
  // The activated value of `key`, else its default, else an empty value.
  virtual RemoteConfigValue GetValue(const std::string& key) const = 0;

  // The process-wide service. Until the app installs one, the desktop service
  // (desktop_remote_config_service.h).
  static RemoteConfigService& Current();
  static void Install(std::unique_ptr<RemoteConfigService> service);
};

}  // namespace platform
