#pragma once
// The tool's commands. `run` plays the players of its slice and writes, into its output folder,
// run.json (what was asked), players.jsonl (one line per player), players.csv, figures.json,
// figures.csv and report.html. `merge` reads the players.jsonl and run.json of shard folders and writes
// the same files as one run of all their players would.
#include <iosfwd>
#include <string>
#include <vector>

#include "player_result.h"
#include "sim_options.h"

namespace economysim {

// The run as asked, without its slice: equal for every shard of one run. JSON text.
std::string RunDescription(const SimOptions& options);

// Returns the process exit code (1: a player failed or an output could not be written).
int RunShard(const SimOptions& options, std::ostream& out, std::ostream& err);
int MergeShards(const std::vector<std::string>& shardDirs, const std::string& outDir, std::ostream& out,
                std::ostream& err);
// Two documents (or two earlier runs' folders) played alike: writes report.html into options.outDir,
// beside the runs it made (A, A-seed2, B, B-seed2).
int CompareDocuments(const std::string& a, const std::string& b, const SimOptions& options, std::ostream& out,
                     std::ostream& err);

// Writes every output file for `players` (in order of their numbers); false with `error`.
bool WriteOutputs(const std::string& run, const std::vector<PlayerResult>& players, const std::string& outDir,
                  std::string* error);

}  // namespace economysim
