#pragma once
// The desktop analytics service: one JSON line per event, appended to a file in the app data folder
// (AppData::PathOf("analytics.jsonl")). Each line holds the event name, its parameters in order,
// the time (UTC) and the session number of this run.
#include <chrono>
#include <fstream>
#include <functional>

#include "platform/analytics/analytics_service.h"

namespace platform {

class JsonlAnalyticsService : public AnalyticsService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Firebase-like defaults: collection on, a 30-minute session time-out.
  explicit JsonlAnalyticsService(std::string path, Clock clock = std::chrono::system_clock::now);

  // Available when the file can be opened for appending.
  void CheckAndFixDependencies(DependencyCallback done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
  void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  const std::string& Path() const { return _path; }

 private:
  bool EnsureOpen();
  int SessionAt(std::chrono::system_clock::time_point now);

  std::string _path;
  Clock _clock;
  std::ofstream _file;
  bool _reportedFailure = false;
  bool _collectionEnabled = true;
  std::chrono::milliseconds _sessionTimeout = std::chrono::minutes(30);
  int _session = 0;
  std::chrono::system_clock::time_point _lastEvent;
};

}  // namespace platform
