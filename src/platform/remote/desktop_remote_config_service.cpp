/*
 * Serves configuration values from three maps: _defaults, set by the program; _fetched, read from
 * a JSON file; and _active, the copy that GetValue looks in first. A fetched value shows only
 * after ActivateAsync. FetchAsync passes the cache check, then the throttle, then the file checks,
 * and a failure on the way goes through Fail. The callbacks run inside the calls.
 */
#include "platform/remote/desktop_remote_config_service.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_guard.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace platform {
namespace {

constexpr auto kThrottleWindow = std::chrono::hours(1);

// The JSON type picks the kind: 2 becomes an integer, 2.0 a float, null the text "null".
RemoteConfigValue FromJson(const nlohmann::json& value) {
  if (value.is_boolean()) return RemoteConfigValue(value.get<bool>());
  if (value.is_number_integer()) {
    // A value beyond the 64-bit range arrives as unsigned: keep it as a float so it reads as out of range.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return RemoteConfigValue(value.get<double>());
    return RemoteConfigValue(value.get<int64_t>());
  }
  if (value.is_number_float()) return RemoteConfigValue(value.get<double>());
  if (value.is_string()) return RemoteConfigValue(value.get<std::string>());
  // Objects, lists and null have no remote-configuration form; their text is kept as it is.
  return RemoteConfigValue(value.dump());
}

std::unique_ptr<RemoteConfigService>& Slot() {
  static std::unique_ptr<RemoteConfigService> service = std::make_unique<DesktopRemoteConfigService>();
  return service;
}

}  // namespace

RemoteConfigService& RemoteConfigService::Current() { return *Slot(); }

void RemoteConfigService::Install(std::unique_ptr<RemoteConfigService> service) {
  // Null puts back a fresh desktop service, so Current has one to return.
  Slot() = service ? std::move(service) : std::make_unique<DesktopRemoteConfigService>();
}

void DesktopRemoteConfigService::SetDefaultsAsync(const std::map<std::string, RemoteConfigValue>& defaults,
                                                  Done done) {
  // Merges: keys absent from this call keep their earlier defaults.
  for (const auto& [key, value] : defaults) _defaults[key] = value;
  if (done) done(TaskResult::Completed());
}

bool DesktopRemoteConfigService::Throttled(std::chrono::system_clock::time_point now) {
  // The deque runs oldest first, so expired entries sit at the front. With a limit of 5 and
  // fetches at 10:00, 10:10, 10:20, 10:30 and 10:40, a sixth at 10:50 is refused; the window has
  // room again at 11:00.
  while (!_recentFetches.empty() && now - _recentFetches.front() >= kThrottleWindow)
    _recentFetches.pop_front();
  const int limit = Settings::Current().GetInt("remote.max_fetches_per_hour", 5);
  if (static_cast<int>(_recentFetches.size()) < limit) return false;
  // The list is empty here only when the limit is zero or less.
  _info.throttledEndTime = (_recentFetches.empty() ? now : _recentFetches.front()) + kThrottleWindow;
  return true;
}

// _fetched and fetchTime stay as they were, so the last good values can still be activated.
void DesktopRemoteConfigService::Fail(FetchFailureReason reason, const std::string& why, const Done& done,
                                      LogLevel level) {
  Log::Write(level, "remote config: fetch failed: " + why);
  _info.lastFetchStatus = LastFetchStatus::Failure;
  _info.lastFetchFailureReason = reason;
  if (done) done(TaskResult::Failed(why));
}

void DesktopRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, Done done) {
  const auto now = std::chrono::system_clock::now();
  // A failure since then, a throttled one included, turns this shortcut off until a fetch
  // succeeds.
  if (_hasFetched && _info.lastFetchStatus == LastFetchStatus::Success &&
      now - _info.fetchTime < cacheExpiration) {
    if (done) done(TaskResult::Completed());
    return;
  }
  if (Throttled(now)) {
    Fail(FetchFailureReason::Throttled, "throttled", done);
    return;
  }
  // Counted before the file is opened, so failed attempts use up the allowance too.
  _recentFetches.push_back(now);

  const std::string path = Settings::Current().GetString("remote.config_file");
  if (path.empty()) {
    // The file is optional: without it the defaults stay, as on a device that is offline.
    Fail(FetchFailureReason::Error, "no file named by remote.config_file", done, LogLevel::Info);
    return;
  }
  std::ifstream in(path);
  if (!in) {
    Fail(FetchFailureReason::Error, "cannot read " + path, done);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Lists and objects are kept as their text, written out recursively.
  if (std::string why = JsonGuard::Check(text.str()); !why.empty()) {
    Fail(FetchFailureReason::Error, path + " is refused: " + why, done);
    return;
  }
  // With exceptions off, bad syntax yields a discarded value, which is no object and so fails the
  // same check as a list.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    Fail(FetchFailureReason::Error, path + " is not a JSON object", done);
    return;
  }
  // Replaced whole, so keys gone from the file fall back to their defaults after the next
  // activation.
  _fetched.clear();
  for (auto it = json.begin(); it != json.end(); ++it) _fetched[it.key()] = FromJson(it.value());
  _hasFetched = true;
  _info.lastFetchStatus = LastFetchStatus::Success;
  _info.fetchTime = now;
  Log::Info("remote config: fetched " + std::to_string(_fetched.size()) + " values from " + path);
  if (done) done(TaskResult::Completed());
}

void DesktopRemoteConfigService::ActivateAsync(Done done) {
  if (_hasFetched) _active = _fetched;
  if (done) done(TaskResult::Completed());
}

RemoteConfigValue DesktopRemoteConfigService::GetValue(const std::string& key) const {
  if (auto it = _active.find(key); it != _active.end()) return it->second;
  if (auto it = _defaults.find(key); it != _defaults.end()) return it->second;
  return {};
}

}  // namespace platform
