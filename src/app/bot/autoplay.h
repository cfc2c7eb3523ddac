#pragma once
// The headless bot: plays the game screen on the virtual clock with a simple strategy (the hint when
// there is one, else a random cell), through the same taps a player makes.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "game/board/cell_pos.h"

namespace platform {
class HeadlessBackend;
}

struct TurnReport {
  int turn = 0;
  CellPos cell;
  int groups = 0;         // groups merged in the turn, cascades included
  std::string outcome;    // SubHp, FreePP, FreeAM, MergePP, MergeAM or GameStart
  int hp = 0;
  int coins = 0;
  int level = 0;
  int highest = 0;        // highest number on the board at rest
  double seconds = 0.0;   // virtual time from the tap to the turn's rest
  bool settled = false;   // false: the turn did not come to rest in time
  bool replayed = false;  // the lose screen was answered with a replay before this turn
};

class Autoplay {
 public:
  // A turn that has not come to rest after this much virtual time counts as hung.
  static constexpr double kMaxTurnSeconds = 120.0;

  Autoplay(platform::HeadlessBackend& backend, uint64_t seed);
  ~Autoplay();
  // Builds the game screen and runs until it takes taps.
  bool Start();
  // One tap and everything until the board rests again.
  TurnReport PlayTurn();

 private:
  bool WaitUntilReady(double maxSeconds, bool& replayed);
  platform::HeadlessBackend& _backend;
  int _turn = 0;
  struct Listener;
  Listener* _listener = nullptr;
};

// `mergecubes --headless --autoplay TURNS --seed N`: plays TURNS turns, one line per turn and a summary
// on `out`. Returns the process exit code (1 when a turn hung).
int RunAutoplay(int turns, uint64_t seed, std::ostream& out);
