/*
 * Starts a program directly, sends both its output streams to one temporary file, waits for it to
 * end and returns the file's text with the exit code.
 */
#include "redeem/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace redeemtest {

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args) {
  ChildResult result;
  char pattern[] = "/tmp/mc-child-XXXXXX";
  int outFd = mkstemp(pattern);
  if (outFd < 0) return result;
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  // The pointers lead into the strings of `all`, so that vector must stay unchanged until the
  // spawn has returned.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A file, unlike a pipe, cannot fill up and block a talkative child while the parent sits in
  // waitpid.
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO);
  pid_t pid = 0;
  int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  if (started == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  std::ifstream in(pattern, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  std::filesystem::remove(pattern);
  return result;
}

}  // namespace redeemtest
