/*
 * Spawns the play launcher as a child process and follows it from outside by polling. Standard
 * output and standard error share one file, which is read afresh for each question about the
 * output, so pid, address and messages are found by searching its text. Wait reaps the child and
 * stores its exit code; from then on Signal and the destructor leave the pid alone, since the
 * system may give it to another process.
 */
#include "launcher_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace launchertest {
namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// Asks `done` before looking at the clock, so a limit of 0 still gives one check, as the
// destructor's Wait(0) needs.
template <typename Done>
bool Within(double seconds, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pause();
  }
  return true;
}

}  // namespace

LauncherRun::LauncherRun(const std::vector<std::string>& launcherArgs,
                         const std::vector<std::string>& gameArgs,
                         const std::map<std::string, std::string>& env, const std::string& outputFile)
    : _outputFile(outputFile) {
  std::vector<std::string> args{MC_LAUNCHER_PROGRAM};
  args.insert(args.end(), launcherArgs.begin(), launcherArgs.end());
  args.push_back("--");
  args.insert(args.end(), gameArgs.begin(), gameArgs.end());
  // The pointers lead into the strings of `args`, which must not change from here until the spawn.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Inherited entries named in `env` are dropped here and only non-empty ones return below, so
    // {"DISPLAY", ""} leaves no DISPLAY at all.
    if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (!value.empty()) environment.emplace_back(name).append("=").append(value);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Truncating keeps a pid or address of an earlier run in the same file from being found again.
  int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out);
}

LauncherRun::~LauncherRun() {
  // A failed test leaves nothing running: SIGTERM lets the launcher end the game and the server.
  if (_pid > 0 && _exitCode < 0 && Wait(0) < 0) {
    kill(_pid, SIGTERM);
    if (Wait(10) >= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
}

int LauncherRun::Wait(double seconds) {
  if (_pid <= 0 || _exitCode >= 0) return _exitCode;
  Within(seconds, [this] {
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return false;
    // An end by SIGKILL (9) reads as 137, the number a shell would report.
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  });
  return _exitCode;
}

void LauncherRun::Signal(int signal) const {
  if (_pid > 0 && _exitCode < 0) kill(_pid, signal);
}

std::string LauncherRun::Output() const {
  std::ifstream in(_outputFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool LauncherRun::WaitForOutput(const std::string& fragment, double seconds) const {
  return Within(seconds, [&] { return Output().find(fragment) != std::string::npos; });
}

pid_t LauncherRun::ServerPid() const {
  // The match points into the searched string, so the output needs a named copy that outlives it.
  std::smatch match;
  std::string output = Output();
  if (!std::regex_search(output, match, std::regex(R"(local redeem server \(pid (\d+)\))"))) return 0;
  return static_cast<pid_t>(std::stoi(match[1]));
}

std::string LauncherRun::ServerUrl() const {
  std::smatch match;
  std::string output = Output();
  if (!std::regex_search(output, match, std::regex(R"(listening on (http://127\.0\.0\.1:\d+))"))) return "";
  return match[1];
}

bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter follows the last ')', as the process name may hold brackets itself: in "12
  // (sh) Z 1" it stands two places on. An empty read means the process ended after the check
  // above.
  size_t close = all.rfind(')');
  return close == std::string::npos || (close + 2 < all.size() && all[close + 2] == 'Z');
}

bool EndsWithin(pid_t pid, double seconds) {
  return Within(seconds, [pid] { return Gone(pid); });
}

bool FilledWithin(const std::string& path, double seconds) {
  // A file that does not exist yet peeks as end of file too, so the wait covers its creation.
  return Within(seconds, [&path] {
    std::ifstream in(path);
    return in.peek() != std::ifstream::traits_type::eof();
  });
}

}  // namespace launchertest
