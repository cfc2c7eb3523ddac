#pragma once
// What one simulation run is asked for: the configuration document, the players and how long and how
// they play, the slice of the players this process runs, where the figures go.
#include <cstdint>
#include <string>

namespace economysim {

// How a simulated player behaves; every probability is drawn from the player's own seeded source.
struct PlayerHabits {
  double tapSeconds = 1.5;      // pause between two taps on a board that takes taps
  double advertAccept = 0.7;    // chance that an offered advert is accepted
  double advertSeconds = 30.0;  // a rewarded advert watched to its end
  double fillRate = 0.9;        // chance that the network has a rewarded advert when one is asked for
  double checkMinutes = 5.0;    // how often the player looks at the sign-in, the phone panel and redemption
  int redeemAdverts = 5;        // adverts watched on a redemption's task panel per visit
  // false: the player sees a merging cell at once (a perfect player); true: only once the game's
  // hint shows it, as a person who waits for the hint would.
  bool hintOnScreen = false;
};

struct SimOptions {
  std::string configPath;  // the redeem configuration document the reference server serves
  int players = 1;
  double minutes = 60.0;  // play per player, spread evenly over `days`
  int days = 1;
  uint64_t seed = 1;
  double stepSeconds = 1.0 / 60.0;  // the virtual clock's frame
  int jobs = 0;                     // worker processes at once; 0: one per core
  int shardIndex = 0;               // this process runs slice `shardIndex` of `shardCount`
  int shardCount = 1;
  std::string outDir = "economy-sim-out";
  std::string logDir;  // not empty: the game's log of each player's day goes to a file there
  PlayerHabits habits;
};

// The players [first, end) of slice `index` of `count` equal slices of `players`.
struct PlayerRange {
  int first = 0;
  int end = 0;
};
PlayerRange ShardRange(int players, int index, int count);

// The seed of one player: the same for a player whatever the slice or worker that runs it.
uint64_t PlayerSeed(uint64_t runSeed, int player);

}  // namespace economysim
