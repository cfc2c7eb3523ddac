#pragma once
// One day of one player in this process, as a phone runs it: the app starts on the player's data
// folder (its preference store saved in the folder when the day ends, so the next day's start finds it), the
// reference redeem server serves the configuration document on loopback (its submissions kept in
// the same folder), the scripted advert bridge stands in for the network, and the player model plays
// the day's share of the minutes. The game's state is process-wide: call once per process.
#include <string>

#include "player_result.h"
#include "sim_options.h"

namespace economysim {

// Adds the day to `result` (which holds the earlier days). False (with `result.failure` set) when the
// app or the server did not come up.
bool RunPlayerDay(const SimOptions& options, int player, int day, const std::string& folder,
                  PlayerResult& result);

}  // namespace economysim
