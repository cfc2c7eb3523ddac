/*
 * Passes each log line to a shared list of sinks, plus a stderr sink with its own switch and
 * lowest level. All of that sits in one registry whose mutex guards every change and the moment a
 * line picks its sinks; the writing itself happens after the lock is released. File logs and test
 * captures are ordinary sinks added to the same list.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

class FileSink : public LogSink {
 public:
  // `owned` decides whether the destructor closes the file: true for a log file opened by AddFile,
  // false for stderr, which the process still needs.
  explicit FileSink(std::FILE* file, bool owned) : _file(file), _owned(owned) {}
  ~FileSink() override {
    if (_owned) std::fclose(_file);
  }
  void Write(LogLevel level, std::string_view text) override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    // A string_view has no terminator, so its length is passed as the precision.
    std::fprintf(_file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(text.size()),
                 text.data());
    // Flushed after each line, so the lines before a crash are already out of the process.
    std::fflush(_file);
  }

 private:
  std::FILE* _file;
  bool _owned;
};

struct Registry {
  std::mutex mutex;  // the clock thread of the cash-out module may log too
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<LogSink> stderrSink = std::make_shared<FileSink>(stderr, false);
  bool stderrOn = true;
  LogLevel stderrLowest = LogLevel::Info;
};

// Built on first use, so static objects that log during their own initialisation find it ready.
Registry& Sinks() {
  static Registry registry;
  return registry;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  Registry& registry = Sinks();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(registry.mutex);
    // The list is copied so that sinks run without the lock: a sink may log, add or remove sinks
    // without deadlock. The copied pointers keep a sink alive if it is removed meanwhile, so it
    // can still receive this line after RemoveSink returns.
    sinks = registry.sinks;
    if (registry.stderrOn && level >= registry.stderrLowest) sinks.push_back(registry.stderrSink);
  }
  for (auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  registry.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const LogSink* sink) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.sinks, [sink](const auto& s) { return s.get() == sink; });
}

void Log::SetStderr(bool on) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  registry.stderrOn = on;
}

void Log::SetStderrLevel(LogLevel lowest) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  registry.stderrLowest = lowest;
}

bool Log::AddFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    Error("log: cannot open log file " + path);
    return false;
  }
  AddSink(std::make_shared<FileSink>(file, true));
  return true;
}

std::shared_ptr<LogCapture> LogCapture::Start() {
  auto capture = std::make_shared<LogCapture>();
  // The registry shares ownership, so the capture goes on recording until Stop, even if the caller
  // drops its pointer.
  Log::AddSink(capture);
  return capture;
}

void LogCapture::Stop() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) {
  _lines.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice counts once.
size_t LogCapture::Count(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace platform
