#pragma once
// A program run by the launcher: started without a shell, watched, signalled and reaped.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace playlauncher {

struct ChildOptions {
  // Ends the child (SIGTERM) when the launcher itself dies, even by SIGKILL.
  bool endWithLauncher = false;
  // A process group of its own: Ctrl-C in the terminal does not reach it.
  bool ownGroup = false;
  int stdoutFd = -1;  // -1: inherited
  int stderrFd = -1;  // -1: inherited
};

class ChildProcess {
 public:
  // The launcher blocks these signals and reads them from a signal descriptor; children get the
  // signal mask the launcher started with.
  static void SetInheritedMask(const sigset_t& mask);

  // Starts `program` with `args`; none (with `error`) when fork fails. A program that cannot be
  // executed ends at once with code 127.
  static std::optional<ChildProcess> Start(const std::string& program, const std::vector<std::string>& args,
                                           const ChildOptions& options, std::string* error);

  pid_t Pid() const { return _pid; }
  bool Running() const { return !_status; }
  void Signal(int signal) const;
  // Reaps the child when it has ended; true once it has.
  bool Poll();
  // Waits up to `seconds` for the child to end; true once it has.
  bool WaitFor(double seconds);
  // SIGTERM, up to `graceSeconds` for it to end, then SIGKILL; reaped afterwards.
  void Stop(double graceSeconds);
  // After the end: the exit code, or 128 + the signal that ended it (as a shell reports it).
  int ExitCode() const;
  // "exit code 3" or "signal 9".
  std::string Describe() const;

 private:
  explicit ChildProcess(pid_t pid) : _pid(pid) {}
  pid_t _pid;
  std::optional<int> _status;
};

}  // namespace playlauncher
