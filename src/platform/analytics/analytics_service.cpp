#include "platform/analytics/analytics_service.h"

#include "platform/core/log.h"

namespace platform {
namespace {

// Stands in until the app installs a real service: start-up finds it unavailable, so the gate stays shut.
class AbsentAnalyticsService : public AnalyticsService {
 public:
  void CheckAndFixDependencies(DependencyCallback done) override {
    Log::Warn("analytics: no analytics service installed");
    if (done) done(AnalyticsDependencyStatus::UnavailableMissing);
  }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetSessionTimeoutDuration(std::chrono::milliseconds) override {}
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

// Created on first use, so Current also works when called during static initialisation.
std::unique_ptr<AnalyticsService>& Installed() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<AbsentAnalyticsService>();
  return service;
}

}  // namespace

const char* ToString(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "Available";
    case AnalyticsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case AnalyticsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case AnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Current() { return *Installed(); }

void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
  if (!service) {
    Log::Warn("analytics: ignoring an empty service");
    return;
  }
  // Destroys the former service, so a reference taken from Current earlier must not be used after
  // this.
  Installed() = std::move(service);
}

}  // namespace platform
