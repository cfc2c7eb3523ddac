#pragma once
// The game's run flags.
#include "game/board/game_mode.h"

class GameManager {
 public:
  // The game is running: the board takes taps, the idle timer runs, the combo may resume.
  static bool GameStart;
  static GameMode CurrGameMode;
};
