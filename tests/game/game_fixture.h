#pragma once
// A game screen on the headless backend with a fresh store, seeded randomness and every static flag
// of the puzzle back at its start value.
#include <memory>
#include <string>
#include <vector>

#include "app/screens/game_screen.h"
#include "game/board/cell_pos.h"
#include "platform/backend/headless/headless_backend.h"
#include "support/test_env.h"
#include "util/event_dispatcher.h"

class GameFixture : public testsupport::QuietTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the screen and runs until the board takes taps.
  void StartGame();
  // Board numbers, rows listed top row first (as the board is seen), columns left to right.
  static void SetBoard(const std::vector<std::vector<int>>& topRowFirst);
  // A board without any two equal neighbours: ((c + 2r) mod 4) + 1.
  static void SetQuietBoard();
  void Tap(CellPos cell);
  // Runs until the tapped turn has ended and the engine rests (a combo bonus may be waiting); false
  // if that did not happen within `maxSeconds`.
  bool SettleTurn(double maxSeconds = 30.0);
  // Runs until the board takes taps again (bonus turns included).
  bool SettleAll(double maxSeconds = 30.0);
  bool Ready() const;
  int Number(CellPos cell) const;

  // Game events seen since the last ClearEvents, by name.
  std::vector<std::string> events;
  void ClearEvents() { events.clear(); }
  int Count(const std::string& name) const;

  std::unique_ptr<platform::HeadlessBackend> backend;
  GameScreen screen;

 private:
  std::vector<ToolUtil::EventEnum> _watched;
};

// The game screen with the language table of the data folder, on a device in the US.
class LocalizedGameFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};
