#pragma once
// The analytics service the system reports to. Kept to what the analytics gate and start-up need
// (dependency check, collection switch, session time-out, events); remote configuration and
// messaging get their own interfaces next to this one.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/analytics_parameter.h"

namespace platform {

// Outcome of the service's dependency check; only Available lets start-up open the gate.
enum class AnalyticsDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

const char* ToString(AnalyticsDependencyStatus status);

class AnalyticsService {
 public:
  using DependencyCallback = std::function<void(AnalyticsDependencyStatus)>;

  virtual ~AnalyticsService() = default;

  // Checks (and where it can, fixes) what the service needs. `done` runs once on the main thread,
  // either inside this call or later from the main loop; callers must not rely on which.
  virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
  // While off, events are discarded by the service.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // A gap between events longer than this starts a new session.
  virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
  // One event; the parameters keep their order.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

  // The process-wide service. Until the app installs one, a service whose dependencies are
  // unavailable and which discards every event.
  static AnalyticsService& Current();
  static void Install(std::unique_ptr<AnalyticsService> service);
};

}  // namespace platform
