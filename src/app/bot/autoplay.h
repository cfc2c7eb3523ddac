#pragma once
// The headless bot: plays the game screen on the virtual clock with a simple strategy (the hint when
// there is one, else a random cell), through the same taps a player makes.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/board/cell_pos.h"

namespace platform {
class HeadlessBackend;
}

// One turn that ran, as it stood when the turn ended: the bot's tapped turn or a combo bonus turn
// that followed it on its own.
struct TurnReport {
  int turn = 0;         // turns run so far, this one included
  bool bonus = false;   // played by a combo bonus, not by a tap
  CellPos cell;         // the tapped cell (tapped turns)
  int groups = 0;       // groups merged in the turn, cascades included
  std::string outcome;  // SubHp, FreePP, FreeAM, MergePP, MergeAM or GameStart
  int hp = 0;           // hit points at the turn's end
  int hpChange = 0;     // against the end of the turn before (or the replay)
  int coins = 0;
  int level = 0;
  int highest = 0;    // highest number on the board at the turn's end
  bool ended = true;  // false: the tapped turn never reached its end
};

// One tap of the bot and everything it set off until the board took taps again.
struct TapReport {
  std::vector<TurnReport> turns;  // the tapped turn first, then the bonus turns
  double seconds = 0.0;           // virtual time from the tap to the board taking taps again
  bool settled = false;           // false: the board did not take taps again in time
  bool replayed = false;          // the lose screen was answered with a replay (hit points back to full)
  int replayAfter = 0;            // how many of `turns` ended before the replay
  int hpAfterReplay = 0;
};

class Autoplay {
 public:
  // A tap after which the board has not taken taps again within this much virtual time counts as hung.
  static constexpr double kMaxTurnSeconds = 120.0;

  Autoplay(platform::HeadlessBackend& backend, uint64_t seed);
  ~Autoplay();
  // Builds the window's scene and runs until the game screen takes taps.
  bool Start();
  // One tap and everything until the board takes taps again (a lose screen is answered with a replay).
  TapReport PlayTurn();

 private:
  bool WaitUntilReady(double maxSeconds, TapReport& report);
  platform::HeadlessBackend& _backend;
  struct Listener;
  Listener* _listener = nullptr;
};

// `mergecubes --headless --autoplay TAPS --seed N`: the bot taps TAPS times and prints one line per
// turn that ran (bonus turns marked), a line per replay and a summary on `out`. Runs with the settings,
// log and advert network the caller set up, on a store of its own. Returns the process exit code (1
// when a tap hung or started no turn).
int RunAutoplay(int taps, uint64_t seed, std::ostream& out);
