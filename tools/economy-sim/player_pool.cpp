/*
 * Plays each player's days in forked child processes and gathers what they leave on disk.
 * RunPlayers keeps up to `jobs` children running and waits for whichever ends first. A child hands
 * its figures back through result.json in the player's folder, which is both the day's output and
 * the next day's starting point. So one player's days run strictly in turn while different players
 * overlap. Exit code 2 means the result could not be read or written; with 0 or 1 the file is in
 * place.
 */
#include "player_pool.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "player_day.h"

namespace economysim {
namespace {

namespace fs = std::filesystem;

std::string ResultPath(const std::string& folder) { return folder + "/result.json"; }

std::optional<PlayerResult> ReadResult(const std::string& folder, std::string* error) {
  std::ifstream in(ResultPath(folder));
  std::string line;
  if (!std::getline(in, line)) {
    *error = "no result written";
    return std::nullopt;
  }
  return ParsePlayerLine(line, error);
}

// The day's process: the player as the earlier days left it, one more day, written back.
[[noreturn]] void DayProcess(const SimOptions& options, int player, int day, const std::string& folder) {
  PlayerResult result;
  if (day > 0) {
    std::string error;
    auto earlier = ReadResult(folder, &error);
    if (!earlier) {
      std::fprintf(stderr, "economy-sim: player %d: %s\n", player, error.c_str());
      std::_Exit(2);
    }
    result = std::move(*earlier);
  }
  const bool ok = RunPlayerDay(options, player, day, folder, result);
  {
    std::ofstream out(ResultPath(folder) + ".new");
    out << ToJsonLine(result) << "\n";
    if (!out.flush()) std::_Exit(2);
  }
  // The rename puts the finished file in place in one step, so a child that dies while writing
  // leaves the previous day's result whole.
  fs::rename(ResultPath(folder) + ".new", ResultPath(folder));
  // The game's objects are not taken down one by one: the process ends here.
  std::_Exit(ok ? 0 : 1);
}

// The cores this process may run on (taskset, a container's CPU set), not all the machine has.
int CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency() may return 0 when the count is unknown; with zero jobs no child would
  // start and the run would end without results.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

struct Running {
  int player = 0;
  int day = 0;
  std::string folder;
};

PlayerResult Failed(int player, const std::string& why) {
  PlayerResult result;
  result.player = player;
  result.failure = why;
  return result;
}

}  // namespace

std::vector<PlayerResult> RunPlayers(const SimOptions& options, PlayerRange range,
                                     const std::string& workDir) {
  const int jobs = options.jobs > 0 ? options.jobs : CoresAvailable();
  std::map<int, PlayerResult> done;
  std::map<pid_t, Running> running;
  int next = range.first;
  std::fflush(nullptr);  // nothing buffered is written twice by a child
  const auto start = [&](int player, int day) {
    Running task{player, day, workDir + "/player-" + std::to_string(player)};
    // Day 0 clears what an earlier run left; later days need the folder as the day before left it.
    if (day == 0) {
      fs::remove_all(task.folder);
      fs::create_directories(task.folder);
    }
    const pid_t pid = fork();
    // DayProcess does not return, so the child never reaches the parent's bookkeeping below.
    if (pid == 0) DayProcess(options, player, day, task.folder);
    if (pid < 0) {
      done[player] = Failed(player, "fork failed");
      return;
    }
    running[pid] = std::move(task);
  };
  while (next < range.end || !running.empty()) {
    while (next < range.end && static_cast<int>(running.size()) < jobs) start(next++, 0);
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    const Running task = it->second;
    running.erase(it);
    std::string error;
    auto result = ReadResult(task.folder, &error);
    const bool exited = WIFEXITED(status);
    // A readable result is not enough: after a crash on a later day, the file of the day before
    // still parses.
    if (!result || !exited || WEXITSTATUS(status) == 2) {
      std::ostringstream why;
      why << "day " << task.day << ": ";
      if (!exited)
        why << "the process ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      else
        why << (result ? "the result could not be written" : error);
      done[task.player] = Failed(task.player, why.str());
    } else if (!result->failure.empty() || task.day + 1 >= options.days) {
      // The player is finished. With `days` 3, day 2 gets here since 2 + 1 >= 3, while a day 0 or
      // 1 without `failure` goes on to the next start.
      done[task.player] = std::move(*result);
    } else {
      // Takes the slot the ended child just freed, and skips the removal below because the next
      // day reads this folder.
      start(task.player, task.day + 1);
      continue;
    }
    fs::remove_all(task.folder);
  }
  std::vector<PlayerResult> results;
  results.reserve(done.size());
  // The map is keyed by player number, so the order does not depend on which child finished first.
  for (auto& [player, result] : done) results.push_back(std::move(result));
  return results;
}

}  // namespace economysim
