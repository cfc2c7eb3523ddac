#pragma once
// The play launcher run as a child process of the test, with its output in a file.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace launchertest {

class LauncherRun {
 public:
  // Starts the launcher with `launcherArgs`, then "--" and `gameArgs`. `env` adds to (or, with an
  // empty value, removes from) the test's environment.
  LauncherRun(const std::vector<std::string>& launcherArgs, const std::vector<std::string>& gameArgs,
              const std::map<std::string, std::string>& env, const std::string& outputFile);
  ~LauncherRun();
  LauncherRun(const LauncherRun&) = delete;
  LauncherRun& operator=(const LauncherRun&) = delete;

  // Waits up to `seconds`; the exit code (128 + signal), or -1 when it is still running.
  int Wait(double seconds);
  void Signal(int signal) const;
  std::string Output() const;
  // Waits up to `seconds` for `fragment` to appear in the output.
  bool WaitForOutput(const std::string& fragment, double seconds) const;
  // The local server's pid and address from the launcher's line, 0 and "" when there is none.
  pid_t ServerPid() const;
  std::string ServerUrl() const;

 private:
  pid_t _pid = -1;
  int _exitCode = -1;
  std::string _outputFile;
};

// True once `pid` is no running process (ended, or a zombie nobody has reaped yet).
bool Gone(pid_t pid);
// Waits up to `seconds` for Gone(pid).
bool EndsWithin(pid_t pid, double seconds);
// Waits up to `seconds` for the file at `path` to hold something.
bool FilledWithin(const std::string& path, double seconds);

}  // namespace launchertest
