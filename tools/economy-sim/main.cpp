// economy-sim: what a redeem configuration pays out, measured by simulated players in the real game.
//   economy-sim run --config tools/redeem-server/sample_config.json --players 100 --minutes 60 --out out
//   economy-sim run ... --shard 2/4 --out shard-2        (the third of four equal slices of the players)
//   economy-sim merge shard-0 shard-1 shard-2 shard-3 --out all
//   economy-sim compare a.json b.json --players 100 --minutes 60 --out cmp   (cmp/report.html)
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "economy_sim.h"
#include "platform/cli/command_line.h"

namespace {

// "I/N" with 0 <= I < N.
bool ParseShard(const std::string& text, int& index, int& count) {
  // The trailing %c is there to catch leftovers: "2/4" converts exactly two values and passes with
  // index 2 and count 4, while "2/4x" converts three and "2" only one, so both fail. "4/4" parses
  // but fails the range test, since slices count from 0. On failure index and count keep their
  // earlier values.
  int i = 0, n = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d%c", &i, &n, &tail) != 2 || n < 1 || i < 0 || i >= n) return false;
  index = i;
  count = n;
  return true;
}

// What the players are and how they play: the same options for a run and for a comparison.
void AddPlayOptions(platform::CommandLine* command, economysim::SimOptions& options) {
  command->add_option("--players", options.players, "players in the whole run")
      ->check({1, 1e7})
      ->capture_default_str();
  command->add_option("--minutes", options.minutes, "minutes of play per player")
      ->check({0.1, 1e6})
      ->capture_default_str();
  // The minutes are shared evenly over the days, not played anew on each: 60 minutes over 3 days
  // gives every day 1200 seconds of virtual play.
  command->add_option("--days", options.days, "days the minutes are spread over (the app restarts each day)")
      ->check({1, 3650})
      ->capture_default_str();
  command->add_option("--seed", options.seed, "seed of the run (each player's seed follows from it)")
      ->capture_default_str();
  // The step also bounds how finely the player acts. The model looks at the screen at most once
  // per frame, so a step above its 0.1 second look interval makes every frame a look and slows its
  // reactions.
  command->add_option("--step", options.stepSeconds, "seconds of virtual time per frame")
      ->check({1.0 / 240, 0.5})
      ->capture_default_str();
  command->add_option("--jobs", options.jobs, "worker processes at once (0: one per core)")->check({0, 4096});
  command->add_option("--log", options.logDir, "folder for the game's log of every player's day");
  command->add_option("--tap-seconds", options.habits.tapSeconds, "pause between taps")
      ->check({0, 60})
      ->capture_default_str();
  command->add_option("--advert-accept", options.habits.advertAccept, "chance an offered advert is taken")
      ->check({0, 1})
      ->capture_default_str();
  command->add_option("--advert-seconds", options.habits.advertSeconds, "length of a rewarded advert")
      ->check({0, 600})
      ->capture_default_str();
  command->add_option("--fill-rate", options.habits.fillRate, "chance the network has an advert")
      ->check({0, 1})
      ->capture_default_str();
  command
      ->add_option("--check-minutes", options.habits.checkMinutes,
                   "minutes between looks at the side rewards")
      ->check({0.1, 1440})
      ->capture_default_str();
  command
      ->add_option("--redeem-adverts", options.habits.redeemAdverts,
                   "adverts per visit to a redemption's tasks")
      ->check({0, 1000})
      ->capture_default_str();
  command->add_flag("--hint-on-screen", options.habits.hintOnScreen,
                    "tap a merging cell only once the game's hint shows it (a person's pace), not at once");
}

}  // namespace

// Both playing subcommands bind the same options object, which works because a single subcommand
// is asked for per call. Exit code 2 marks a bad shard or a missing document; otherwise the code
// comes from the parser or from the chosen command.
int main(int argc, char** argv) {
  economysim::SimOptions options;
  // The default is one slice holding all the players, so a run without --shard passes through the
  // same parsing as a sharded one.
  std::string shard = "0/1";
  std::vector<std::string> shardDirs;
  std::string mergeOut = "economy-sim-out";
  platform::CommandLine cli("Simulated players in the real game: what a redeem configuration pays out.");
  cli.require_subcommand(1);
  platform::CommandLine* run = cli.add_subcommand("run",
                                                  "play the players (or the slice of them given by --shard)");
  run->add_option("--config", options.configPath, "the redeem configuration document to serve")->required();
  AddPlayOptions(run, options);
  run->add_option("--shard", shard, "I/N: run the I-th of N equal slices of the players")
      ->capture_default_str();
  run->add_option("--out", options.outDir, "folder for the figures")->capture_default_str();
  platform::CommandLine* merge = cli.add_subcommand("merge",
                                                    "combine shard folders into the figures of one run");
  merge->add_option("shards", shardDirs, "the shards' output folders")->required();
  merge->add_option("--out", mergeOut, "folder for the merged figures")->capture_default_str();
  std::string documentA, documentB;
  platform::CommandLine* compare = cli.add_subcommand(
      "compare", "play two documents alike (or read two earlier runs' folders) and write one report.html");
  compare->add_option("a", documentA, "document A, or the output folder of a run of it")->required();
  compare->add_option("b", documentB, "document B, or the output folder of a run of it")->required();
  AddPlayOptions(compare, options);
  compare->add_option("--out", options.outDir, "folder for the runs and the report")->capture_default_str();
  // A result of zero or more means the process ends here with that code; only a negative one lets
  // the chosen command go on.
  if (const int code = cli.Parse(argc, argv); code >= 0) return code;

  // Compare and merge leave before the checks below, because --shard and --config belong to run
  // alone and would still hold their defaults here.
  if (*compare) return economysim::CompareDocuments(documentA, documentB, options, std::cout, std::cerr);

  if (*merge) return economysim::MergeShards(shardDirs, mergeOut, std::cout, std::cerr);
  // The text is turned into numbers only now, so the shard fields of the options are set from
  // --shard for a run and not for a comparison.
  if (!ParseShard(shard, options.shardIndex, options.shardCount)) {
    std::cerr << "economy-sim: --shard takes I/N with 0 <= I < N, not \"" << shard << "\"\n";
    return 2;
  }
  // Checked before any player starts, so a mistyped path ends the run at once with one message. A
  // folder is refused as well, since only a regular file passes.
  if (!std::filesystem::is_regular_file(options.configPath)) {
    std::cerr << "economy-sim: no configuration document at " << options.configPath << "\n";
    return 2;
  }
  return economysim::RunShard(options, std::cout, std::cerr);
}
