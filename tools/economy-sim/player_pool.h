#pragma once
// Runs players in worker processes, since the game's state is process-wide: each day of a player is
// a process of its own (the app started afresh on the player's data folder, as a phone restarts it),
// forked from this one, which itself never starts the game. Up to `jobs` processes run at once.
#include <string>
#include <vector>

#include "player_result.h"
#include "sim_options.h"

namespace economysim {

// The players of `range`, in order of their numbers. A player whose process failed is returned with
// `failure` set. `workDir` holds a folder per player while it runs.
std::vector<PlayerResult> RunPlayers(const SimOptions& options, PlayerRange range,
                                     const std::string& workDir);

}  // namespace economysim
