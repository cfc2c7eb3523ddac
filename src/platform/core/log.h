#pragma once
// The log facade of the whole program: every line goes through here to the installed sinks
// (stderr by default, a file for the desktop build, a capture for tests).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warn(std::string_view text) { Write(LogLevel::Warn, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const LogSink* sink);
  // The stderr sink is on at start; tests and the headless bot turn it off to keep output clean.
  static void SetStderr(bool on);
  // The lowest level the stderr sink shows: Info at start, so debug lines reach the other sinks (the
  // log file, a capture) only; Debug for a verbose run.
  static void SetStderrLevel(LogLevel lowest);
  // Writes every line to `path` as well, starting the file afresh (the desktop build's log of this run).
  // False when it cannot open.
  static bool AddFile(const std::string& path);
};

// Records every line written while it lives; for tests.
class LogCapture : public LogSink, public std::enable_shared_from_this<LogCapture> {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  static std::shared_ptr<LogCapture> Start();
  ~LogCapture() override = default;
  void Stop();
  void Write(LogLevel level, std::string_view text) override;
  const std::vector<Line>& Lines() const { return _lines; }
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
};

}  // namespace platform
