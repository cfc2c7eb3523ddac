#include "platform/analytics/recording_analytics_service.h"

#include <utility>

namespace platform {

void RecordingAnalyticsService::CheckAndFixDependencies(DependencyCallback done) {
  ++_checks;
  if (_hold) {
    _waiting = std::move(done);
    return;
  }
  if (done) done(_status);
}

bool RecordingAnalyticsService::CompleteDependencyCheck() {
  if (!_waiting) return false;
  // Moved out first: the answer may start another check.
  DependencyCallback done = std::move(_waiting);
  _waiting = nullptr;
  done(_status);
  return true;
}

void RecordingAnalyticsService::LogEvent(const std::string& name,
                                         const std::vector<AnalyticsParameter>& parameters) {
  // A service that was never switched on collects, as the real ones do by default.
  if (_collectionEnabled.value_or(true)) _events.push_back({name, parameters});
}

}  // namespace platform
