/*
 * Plays a slice of simulated players, joins slices into one run and sets two runs side by side.
 * RunShard describes the run as text, has the players played in a scratch folder and hands the
 * results to WriteOutputs; MergeShards reads such results back from several folders and ends in
 * the same WriteOutputs, so both leave the same kinds of files. The description ties shards
 * together, since they merge only when their descriptions are equal. CompareDocuments works from
 * figures.json, calling RunShard first for a side given as a document. Problems the commands
 * detect are told on `err` and give exit code 1.
 */
#include "economy_sim.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "figures.h"
#include "player_pool.h"
#include "report_page.h"

namespace economysim {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Replaces the file at `path`. A failed open needs no check of its own: the stream stays in its
// failed state and the test after the flush catches it.
bool WriteFile(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushed before the test, because text still in the buffer has not met a full disk yet.
  if (out.flush()) return true;
  *error = "cannot write " + path;
  return false;
}

// `text` is changed only when the file opens. An empty file counts as read and gives an empty
// text.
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
  // The bytes are taken as unsigned: where char is signed, a byte above 127 would be widened as a
  // negative number and change the hash. The product wraps at 64 bits, which the hash relies on.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  // Sixteen hex digits, padded with zeros, and the ending null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Adds the slice to the run's description. MergeShards takes the slice out again before it
// compares descriptions, and the ordered JSON type keeps the keys in place so that the texts can
// match.
std::string ShardInfo(const std::string& run, int index, int count) {
  ordered_json doc = ordered_json::parse(run);
  doc["shard"] = {{"index", index}, {"count", count}};
  return doc.dump(2) + "\n";
}

// A folder's figures.json; none (with `error`) when it has none that reads.
std::optional<ordered_json> ReadFigures(const std::string& dir, std::string* error) {
  std::string text;
  if (!ReadText(dir + "/figures.json", text)) {
    *error = "no figures.json in " + dir;
    return std::nullopt;
  }
  // Parsed without exceptions: broken text gives a discarded value, which the next test turns into
  // an error message.
  ordered_json figures = ordered_json::parse(text, nullptr, false);
  if (figures.is_discarded() || !figures.contains("figures") || !figures.contains("run")) {
    *error = dir + "/figures.json is not a run's figures";
    return std::nullopt;
  }
  return figures;
}

// How a run was played, without the document: equal for two runs that may be compared.
ordered_json PlayedAs(const ordered_json& figures) {
  // A copy, so that the figures shown in the report keep the document's name and seed.
  ordered_json run = figures["run"];
  for (const char* key : {"config", "config_bytes", "config_hash", "seed"}) run.erase(key);
  return run;
}

// One side of a comparison: a document is played with the seed and the next seed into `outDir` and
// `outDir`-seed2; an earlier run's folder is read (with its -seed2 folder when there is one).
std::optional<ReportRun> Side(const std::string& label, const std::string& source, SimOptions options,
                              const std::string& outDir, std::ostream& out, std::ostream& err) {
  std::string dir = source;
  if (!fs::is_directory(source) && !fs::is_regular_file(source)) {
    err << "economy-sim compare: " << source << " is neither a document nor a run's folder\n";
    return std::nullopt;
  }
  if (!fs::is_directory(source)) {
    options.configPath = source;
    // `options` is this function's own copy, so raising the seed here does not reach the other
    // side. With seed 7, A and B each play 7 into `outDir` and 8 into its -seed2 folder. A single
    // failed player makes RunShard return 1 and ends the comparison.
    for (int next : {0, 1}) {
      options.outDir = outDir + (next ? "-seed2" : "");
      if (RunShard(options, out, err) != 0) return std::nullopt;
      ++options.seed;
    }
    dir = outDir;
  }
  std::string error;
  auto figures = ReadFigures(dir, &error);
  if (!figures) {
    err << "economy-sim compare: " << error << "\n";
    return std::nullopt;
  }
  ReportRun run{label, std::move(*figures), std::nullopt};
  if (fs::is_directory(dir + "-seed2")) {
    // The second seed is optional: a folder that does not read costs the spread in the report, not
    // the comparison.
    run.nextSeed = ReadFigures(dir + "-seed2", &error);
    if (!run.nextSeed) err << "economy-sim compare: " << error << "; the seeds' spread is left out\n";
  }
  return run;
}

}  // namespace

std::string RunDescription(const SimOptions& o) {
  std::string document;
  ReadText(o.configPath, document);
  // Only the file name is kept, not the folder, so shards played from different places still
  // agree; the size and hash tell apart documents that share a name. The slice and the output
  // folders are left out for the same reason. A new option that changes how players play belongs
  // here, or shards played differently would be merged.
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
                              {"redeem_adverts", o.habits.redeemAdverts},
                              {"hint_on_screen", o.habits.hintOnScreen}}}};
  return run.dump();
}

bool WriteOutputs(const std::string& run, const std::vector<PlayerResult>& players, const std::string& outDir,
                  std::string* error) {
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, the first WriteFile fails
  // and names the path.
  fs::create_directories(outDir, ec);
  std::string lines;
  for (const PlayerResult& p : players) lines += ToJsonLine(p) + "\n";
  const std::string figures = FiguresJson(run, players);
  // The chain stops at the first file that fails, so `error` names that one; files written before
  // it stay. The report is built from the same figures text that goes into figures.json.
  return WriteFile(outDir + "/players.jsonl", lines, error) &&
         WriteFile(outDir + "/players.csv", PlayersCsv(players), error) &&
         WriteFile(outDir + "/figures.json", figures, error) &&
         WriteFile(outDir + "/figures.csv", FiguresCsv(players), error) &&
         WriteFile(outDir + "/report.html", ReportHtml({{"", ordered_json::parse(figures), std::nullopt}}),
                   error);
}

int RunShard(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const std::string run = RunDescription(options);
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  // The game's log of each player's day goes there: without the folder every log would be lost.
  if (!options.logDir.empty() && !fs::create_directories(options.logDir, ec) && ec) {
    err << "economy-sim: cannot make the log folder " << options.logDir << ": " << ec.message() << "\n";
    return 1;
  }
  const std::string work = options.outDir + "/work";
  const PlayerRange range = ShardRange(options.players, options.shardIndex, options.shardCount);
  const auto started = std::chrono::steady_clock::now();
  const std::vector<PlayerResult> players = RunPlayers(options, range, work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The results are in memory by now, so the players' scratch folder can go before the outputs are
  // written.
  fs::remove_all(work, ec);
  std::string error;
  if (!WriteFile(options.outDir + "/run.json", ShardInfo(run, options.shardIndex, options.shardCount),
                 &error) ||
      !WriteOutputs(run, players, options.outDir, &error)) {
    err << "economy-sim: " << error << "\n";
    return 1;
  }
  int64_t frames = 0;
  int failed = 0;
  // A failed player does not hold back the outputs, which are already written; it is reported here
  // and turns the exit code into 1.
  for (const PlayerResult& p : players) {
    frames += p.frames;
    if (!p.failure.empty()) {
      ++failed;
      err << "economy-sim: player " << p.player << ": " << p.failure << "\n";
    }
  }
  // The end of the range is exclusive: first 0 and end 10 print as 0..9.
  out << "players " << range.first << ".." << range.end - 1 << " (" << players.size() << "), failed "
      << failed << ", frames " << frames << ", wall " << seconds << " s, "
      << (seconds > 0 ? frames / seconds : 0) << " frames/s; figures in " << options.outDir << "\n";
  return failed == 0 ? 0 : 1;
}

int CompareDocuments(const std::string& a, const std::string& b, const SimOptions& options, std::ostream& out,
                     std::ostream& err) {
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  std::vector<ReportRun> runs;
  // Each side gets its own folder under the output folder, named after its label, so the runs do
  // not overwrite each other.
  for (const auto& [label, source] : {std::pair{"A", a}, std::pair{"B", b}}) {
    auto run = Side(label, source, options, options.outDir + "/" + label, out, err);
    if (!run) return 1;
    runs.push_back(std::move(*run));
  }
  // Different players, lengths or habits would show up as differences between the documents, so
  // this stops the comparison. Different seeds, tested next, only add chance and lead to a
  // warning.
  if (PlayedAs(runs[0].figures) != PlayedAs(runs[1].figures)) {
    err << "economy-sim compare: A and B were not played alike (players, minutes, days, habits):\n  A "
        << PlayedAs(runs[0].figures).dump() << "\n  B " << PlayedAs(runs[1].figures).dump() << "\n";
    return 1;
  }
  if (runs[0].figures["run"].value("seed", 0) != runs[1].figures["run"].value("seed", 0))
    err << "economy-sim compare: A and B were played with different seeds; their difference includes "
           "chance\n";
  std::string error;
  if (!WriteFile(options.outDir + "/report.html", ReportHtml(runs), &error)) {
    err << "economy-sim compare: " << error << "\n";
    return 1;
  }
  out << "report in " << options.outDir << "/report.html\n";
  return 0;
}

int MergeShards(const std::vector<std::string>& shardDirs, const std::string& outDir, std::ostream& out,
                std::ostream& err) {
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
    ordered_json info = ordered_json::parse(text, nullptr, false);
    if (info.is_discarded() || !info.contains("shard")) {
      err << "economy-sim merge: " << dir << "/run.json is not a shard's\n";
      return 1;
    }
    const int index = info["shard"].value("index", -1);
    const int shardCount = info["shard"].value("count", -1);
    info.erase("shard");
    // The first folder sets the description and the shard count; each later one must match both.
    if (run.empty()) {
      run = info.dump();
      count = shardCount;
    } else if (info.dump() != run || shardCount != count) {
      err << "economy-sim merge: " << dir << " belongs to another run\n";
      return 1;
    }
    // A shard counted twice would double its players in the figures, so a repeated index ends the
    // merge.
    if (!shards.insert(index).second) {
      err << "economy-sim merge: shard " << index << " given twice\n";
      return 1;
    }
    std::ifstream lines(dir + "/players.jsonl");
    std::string line;
    while (std::getline(lines, line)) {
      std::string error;
      auto player = ParsePlayerLine(line, &error);
      if (!player) {
        err << "economy-sim merge: " << dir << "/players.jsonl: " << error << "\n";
        return 1;
      }
      players.push_back(std::move(*player));
    }
  }
  if (static_cast<int>(shards.size()) != count)
    err << "economy-sim merge: " << shards.size() << " of " << count << " shards; the figures are of those\n";
  // The folders may be given in any order, and WriteOutputs expects the players in order of their
  // numbers.
  std::sort(players.begin(), players.end(),
            [](const PlayerResult& a, const PlayerResult& b) { return a.player < b.player; });
  std::string error;
  const bool complete = static_cast<int>(shards.size()) == count;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // The merged run is marked as slice 0 of 1, the form a run played in one piece has.
  if (!WriteFile(outDir + "/run.json", ShardInfo(run, 0, 1), &error) ||
      !WriteOutputs(run, players, outDir, &error)) {
    err << "economy-sim merge: " << error << "\n";
    return 1;
  }
  out << "merged " << shardDirs.size() << " shards, " << players.size() << " players; figures in " << outDir
      << "\n";
  // With shards left out, the files are still written from those given, but the exit code tells a
  // calling script that the run is not whole.
  return complete ? 0 : 1;
}

}  // namespace economysim
