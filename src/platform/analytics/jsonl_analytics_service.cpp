/*
 * Appends analytics events to a text file, one JSON object per line. Logging an event checks the
 * collection switch, makes sure the file is open, reads the clock once for both the time stamp and
 * the session number, then writes and flushes. The dependency check tries the same opening step,
 * so its answer tells whether events can be written at that moment.
 */
#include "platform/analytics/jsonl_analytics_service.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {

std::string UtcText(std::chrono::system_clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  // Rounding down, not towards zero, keeps the milliseconds within 0 to 999 for times before 1970
  // too: -0.5 s splits into second -1 and 500 ms.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis));
  return text;
}

// The stored type survives in the file: the integer 3 is written as 3, the float 3.0 as 3.0. JSON
// has no NaN or infinity, so the library writes those as null.
nlohmann::ordered_json ValueOf(const AnalyticsParameter::Value& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

// True when the file holds bytes after its last line break (a run cut off mid-write, a truncation):
// an event appended there would be glued to the broken line.
bool EndsInsideALine(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream opens at its end, so the position is the file size; a missing or empty file has no
  // broken line.
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = '\n';
  in.get(last);
  return last != '\n';
}

}  // namespace

// An empty clock falls back to the system clock, so LogEvent can call it unchecked.
JsonlAnalyticsService::JsonlAnalyticsService(std::string path, Clock clock)
    : _path(std::move(path)), _clock(clock ? std::move(clock) : Clock(std::chrono::system_clock::now)) {}

bool JsonlAnalyticsService::EnsureOpen() {
  // A failed write leaves the stream not good, so the next event closes and reopens the file.
  if (_file.is_open() && _file.good()) return true;
  _file.close();
  // Closing keeps old error bits, and closing a stream that was never open sets one, so the state
  // is wiped before reopening.
  _file.clear();
  std::error_code error;
  const auto folder = std::filesystem::path(_path).parent_path();
  // The error is not examined: if the folder cannot be made, the open below fails and reports it.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  const bool cutShort = EndsInsideALine(_path);
  _file.open(_path, std::ios::app);
  if (_file.is_open()) {
    if (cutShort) {
      Log::Warn("analytics: " + _path + " ends inside an event; the next one starts on a new line");
      _file << '\n';
    }
    _reportedFailure = false;
    return true;
  }
  // Logged once per run of failures, not once per event.
  if (!_reportedFailure) Log::Error("analytics: cannot open " + _path + "; events are dropped");
  _reportedFailure = true;
  return false;
}

void JsonlAnalyticsService::CheckAndFixDependencies(DependencyCallback done) {
  const auto status = EnsureOpen() ? AnalyticsDependencyStatus::Available
                                   : AnalyticsDependencyStatus::UnavailableOther;
  // Answers inside the call, before it returns.
  if (done) done(status);
}

void JsonlAnalyticsService::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
  if (timeout.count() <= 0) {
    Log::Warn("analytics: ignoring a session time-out that is not positive");
    return;
  }
  _sessionTimeout = timeout;
}

int JsonlAnalyticsService::SessionAt(std::chrono::system_clock::time_point now) {
  // The gap is measured from the previous event, not from the session's start. With a time-out of
  // 10 s, first events at 0, 10 and 21 s get sessions 1, 1 and 2.
  if (_session == 0 || now - _lastEvent > _sessionTimeout) ++_session;
  _lastEvent = now;
  return _session;
}

void JsonlAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
  // Dropped events return before SessionAt, so they neither start nor prolong a session.
  if (!_collectionEnabled) return;
  if (!EnsureOpen()) return;
  const auto now = _clock();
  nlohmann::ordered_json line;
  line["name"] = name;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& parameter : parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = parameter.name;
    entry["value"] = ValueOf(parameter.value);
    list.push_back(std::move(entry));
  }
  line["parameters"] = std::move(list);
  line["time"] = UtcText(now);
  line["session"] = SessionAt(now);
  // Replace invalid UTF-8 instead of failing: a bad country code must not stop the report.
  _file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushing each event limits what a crash can lose and lets the check below see a write error.
  _file.flush();
  if (!_file.good()) Log::Error("analytics: writing to " + _path + " failed");
}

}  // namespace platform
