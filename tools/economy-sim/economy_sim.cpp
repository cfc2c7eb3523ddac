/*
 * Plays one slice of a simulated run and writes its results, or joins the results of several
 * slices into one set. Both commands end in WriteOutputs, so a merged folder has the same kinds of
 * files as a run. What ties slices together is the run description, a JSON text without slice
 * numbers: run.json stores it with the slice added, and merging takes the slice out again and
 * compares the rest.
 */
#include "economy_sim.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>

#include "balance_chart.h"
#include "figures.h"
#include "player_pool.h"

namespace economysim {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Flushing before the check brings out errors of buffered data; a file that failed to open ends
// here as well, since the stream stays in its failed state.
bool WriteFile(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (out.flush()) return true;
  *error = "cannot write " + path;
  return false;
}

// Binary mode keeps the bytes as they are, which the size and hash in the run description depend
// on. On failure text is left unchanged.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The same on every machine and build, so shards made elsewhere still match.
std::string Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  // The unsigned char matters: a signed one would extend bytes above 127 and change the hash
  // between platforms. The product wraps modulo 2^64, as the algorithm intends.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  // 16 hex digits for 64 bits, plus the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Adds the slice to the description as its last member. The ordered JSON type keeps the other
// members in place, so erasing it restores the same text.
std::string ShardInfo(const std::string& run, int index, int count) {
  ordered_json doc = ordered_json::parse(run);
  doc["shard"] = {{"index", index}, {"count", count}};
  return doc.dump(2) + "\n";
}

}  // namespace

std::string RunDescription(const SimOptions& o) {
  std::string document;
  ReadText(o.configPath, document);
  // Takes the configuration's file name without its folder, so shards made in different folders
  // still match; size and hash stand for the content. Options that affect the result belong in
  // here, or merging would mix runs that differ in them.
  const ordered_json run = {{"config", fs::path(o.configPath).filename().string()},
                            {"config_bytes", document.size()},
                            {"config_hash", Fnv1a(document)},
                            {"players", o.players},
                            {"minutes", o.minutes},
                            {"days", o.days},
                            {"seed", o.seed},
                            {"step_seconds", o.stepSeconds},
                            {"habits",
                             {{"tap_seconds", o.habits.tapSeconds},
                              {"advert_accept", o.habits.advertAccept},
                              {"advert_seconds", o.habits.advertSeconds},
                              {"fill_rate", o.habits.fillRate},
                              {"check_minutes", o.habits.checkMinutes},
                              {"redeem_adverts", o.habits.redeemAdverts}}}};
  return run.dump();
}

bool WriteOutputs(const std::string& run, const std::vector<PlayerResult>& players, const std::string& outDir,
                  std::string* error) {
  std::error_code ec;
  // A failure here isn't reported on its own; it shows when the first file cannot be written.
  fs::create_directories(outDir, ec);
  std::string lines;
  for (const PlayerResult& p : players) lines += ToJsonLine(p) + "\n";
  // Stops at the first failure, with error naming that file; files written before it stay.
  if (!WriteFile(outDir + "/players.jsonl", lines, error) ||
      !WriteFile(outDir + "/players.csv", PlayersCsv(players), error) ||
      !WriteFile(outDir + "/figures.json", FiguresJson(run, players), error) ||
      !WriteFile(outDir + "/figures.csv", FiguresCsv(players), error))
    return false;
  if (!WriteBalanceChart(BalanceByMinute(players), outDir + "/balance.png")) {
    *error = "cannot write " + outDir + "/balance.png";
    return false;
  }
  return true;
}

int RunShard(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const std::string run = RunDescription(options);
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  const std::string work = options.outDir + "/work";
  const PlayerRange range = ShardRange(options.players, options.shardIndex, options.shardCount);
  // A steady clock isn't moved by changes to the system time. It times the playing alone, not the
  // writing.
  const auto started = std::chrono::steady_clock::now();
  const std::vector<PlayerResult> players = RunPlayers(options, range, work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The work folder is needed just while the players run; failing to remove it doesn't fail the
  // run.
  fs::remove_all(work, ec);
  std::string error;
  // The outputs are written even if some players failed; those are reported below and turn the
  // exit code to 1.
  if (!WriteFile(options.outDir + "/run.json", ShardInfo(run, options.shardIndex, options.shardCount),
                 &error) ||
      !WriteOutputs(run, players, options.outDir, &error)) {
    err << "economy-sim: " << error << "\n";
    return 1;
  }
  int64_t frames = 0;
  int failed = 0;
  for (const PlayerResult& p : players) {
    frames += p.frames;
    if (!p.failure.empty()) {
      ++failed;
      err << "economy-sim: player " << p.player << ": " << p.failure << "\n";
    }
  }
  // The range excludes its end: first 0 and end 250 print as 0..249.
  out << "players " << range.first << ".." << range.end - 1 << " (" << players.size() << "), failed "
      << failed << ", frames " << frames << ", wall " << seconds << " s, "
      << (seconds > 0 ? frames / seconds : 0) << " frames/s; figures in " << options.outDir << "\n";
  return failed == 0 ? 0 : 1;
}

int MergeShards(const std::vector<std::string>& shardDirs, const std::string& outDir, std::ostream& out,
                std::ostream& err) {
  // Empty until the first shard has been read, which then sets the run and the count that the
  // others must match.
  std::string run;
  int count = -1;
  std::set<int> shards;
  std::vector<PlayerResult> players;
  for (const std::string& dir : shardDirs) {
    std::string text;
    if (!ReadText(dir + "/run.json", text)) {
      err << "economy-sim merge: no run.json in " << dir << "\n";
      return 1;
    }
    // The false makes invalid JSON come back as a discarded value instead of an exception.
    ordered_json info = ordered_json::parse(text, nullptr, false);
    if (info.is_discarded() || !info.contains("shard")) {
      err << "economy-sim merge: " << dir << "/run.json is not a shard's\n";
      return 1;
    }
    const int index = info["shard"].value("index", -1);
    const int shardCount = info["shard"].value("count", -1);
    // Without its slice the description must equal that of the other shards, character for
    // character.
    info.erase("shard");
    if (run.empty()) {
      run = info.dump();
      count = shardCount;
    } else if (info.dump() != run || shardCount != count) {
      err << "economy-sim merge: " << dir << " belongs to another run\n";
      return 1;
    }
    // A shard given twice would count its players twice in the figures.
    if (!shards.insert(index).second) {
      err << "economy-sim merge: shard " << index << " given twice\n";
      return 1;
    }
    std::ifstream lines(dir + "/players.jsonl");
    std::string line;
    while (std::getline(lines, line)) {
      std::string error;
      // One bad line ends the merge; nothing has been written to the output folder at this point.
      auto player = ParsePlayerLine(line, &error);
      if (!player) {
        err << "economy-sim merge: " << dir << "/players.jsonl: " << error << "\n";
        return 1;
      }
      players.push_back(std::move(*player));
    }
  }
  // Missing shards don't stop the merge: with 3 of 4 the files are still written, but the exit
  // code is 1.
  if (static_cast<int>(shards.size()) != count)
    err << "economy-sim merge: " << shards.size() << " of " << count << " shards; the figures are of those\n";
  // Folders may be given in any order. Sorting by player number restores the order of a single
  // run, on which the rows and the order of the item figures depend.
  std::sort(players.begin(), players.end(),
            [](const PlayerResult& a, const PlayerResult& b) { return a.player < b.player; });
  std::string error;
  const bool complete = static_cast<int>(shards.size()) == count;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // Shard 0 of 1 is what a run in one piece writes.
  if (!WriteFile(outDir + "/run.json", ShardInfo(run, 0, 1), &error) ||
      !WriteOutputs(run, players, outDir, &error)) {
    err << "economy-sim merge: " << error << "\n";
    return 1;
  }
  out << "merged " << shardDirs.size() << " shards, " << players.size() << " players; figures in " << outDir
      << "\n";
  return complete ? 0 : 1;
}

}  // namespace economysim
