#pragma once
// An analytics service for tests: keeps every event it is given and lets the test decide the
// outcome of the dependency check and when it arrives.
#include <optional>

#include "platform/analytics/analytics_service.h"

namespace platform {

class RecordingAnalyticsService : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool operator==(const Event&) const = default;
  };

  // The answer of the next dependency checks (Available at start).
  void SetDependencyStatus(AnalyticsDependencyStatus status) { _status = status; }
  // When held, checks wait for CompleteDependencyCheck instead of answering at once.
  void HoldDependencyCheck(bool hold) { _hold = hold; }
  // Answers the waiting check, if any; false when none was waiting.
  bool CompleteDependencyCheck();

  void CheckAndFixDependencies(DependencyCallback done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
  void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override { _sessionTimeout = timeout; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  // Events logged while collection was on, in order.
  const std::vector<Event>& Events() const { return _events; }
  void Clear() { _events.clear(); }
  int DependencyChecks() const { return _checks; }
  // Unset until the first call, like a service that was never configured.
  std::optional<bool> CollectionEnabled() const { return _collectionEnabled; }
  std::optional<std::chrono::milliseconds> SessionTimeout() const { return _sessionTimeout; }

 private:
  AnalyticsDependencyStatus _status = AnalyticsDependencyStatus::Available;
  bool _hold = false;
  DependencyCallback _waiting;
  int _checks = 0;
  std::optional<bool> _collectionEnabled;
  std::optional<std::chrono::milliseconds> _sessionTimeout;
  std::vector<Event> _events;
};

}  // namespace platform
