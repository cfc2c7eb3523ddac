/*
 * Starts a program with fork and exec and follows it until it is reaped. `_status` stays empty
 * until waitpid has delivered the end, and signalling, waiting and describing all go by it. The
 * signal mask given to children is shared by the whole process, so it has to be set before the
 * first Start that relies on it.
 */
#include "child_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace playlauncher {
namespace {

// Empty until SetInheritedMask is called, so children then start with no signal blocked.
sigset_t& InheritedMask() {
  static sigset_t mask = [] {
    sigset_t empty;
    sigemptyset(&empty);
    return empty;
  }();
  return mask;
}

}  // namespace

void ChildProcess::SetInheritedMask(const sigset_t& mask) { InheritedMask() = mask; }

std::optional<ChildProcess> ChildProcess::Start(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const ChildOptions& options, std::string* error) {
  // Everything the child needs is built before the fork.
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  // The pointers refer into the strings of `all`, which must be complete by now and stay alive
  // until the exec.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t launcher = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("cannot start ") + program + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (pid == 0) {
    if (options.endWithLauncher) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != launcher) _exit(1);  // the launcher died before the line above
    }
    if (options.ownGroup) setpgid(0, 0);
    // The copy made by dup2 does not carry close-on-exec, so a descriptor opened with that flag
    // still reaches the program as its standard output.
    if (options.stdoutFd >= 0) dup2(options.stdoutFd, STDOUT_FILENO);
    if (options.stderrFd >= 0) dup2(options.stderrFd, STDERR_FILENO);
    // A blocked-signal mask survives exec; without this the program would inherit the launcher's
    // blocked signals.
    sigprocmask(SIG_SETMASK, &InheritedMask(), nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the launcher.
    _exit(127);
  }
  return ChildProcess(pid);
}

void ChildProcess::Signal(int signal) const {
  // Once reaped, the process id may belong to another program, so nothing is sent then.
  if (Running()) kill(_pid, signal);
}

bool ChildProcess::Poll() {
  if (_status) return true;
  int status = 0;
  pid_t done = waitpid(_pid, &status, WNOHANG);
  if (done == _pid) _status = status;
  return _status.has_value();
}

bool ChildProcess::WaitFor(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!Poll()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ChildProcess::Stop(double graceSeconds) {
  if (Poll()) return;
  Signal(SIGTERM);
  if (WaitFor(graceSeconds)) return;
  Signal(SIGKILL);
  int status = 0;
  while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _status = status;
}

int ChildProcess::ExitCode() const {
  if (!_status) return -1;
  if (WIFEXITED(*_status)) return WEXITSTATUS(*_status);
  // A child ended by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(*_status)) return 128 + WTERMSIG(*_status);
  return -1;
}

std::string ChildProcess::Describe() const {
  if (!_status) return "still running";
  if (WIFSIGNALED(*_status)) return "signal " + std::to_string(WTERMSIG(*_status));
  return "exit code " + std::to_string(ExitCode());
}

}  // namespace playlauncher
