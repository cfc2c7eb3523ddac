#pragma once
// The pure rules of the board: lookups, the group search, the lowest cubes, the hint and the numbers of
// new cubes. They read and write BoardData only; the timed turn lives in GameControl.
#include <array>
#include <span>

#include "game/board/cell_pos.h"
#include "game/board/cube_config.h"
#include "game/board/cube_group.h"
#include "game/board/game_mode.h"

class BoardRules {
 public:
  // The record at pos, or null outside the grid, above the column's top or on an emptied cell.
  static CubeConfig* TryGetData(CellPos pos);
  // The record at [col][row] whatever its number, or null when there is none.
  static CubeConfig* RecordAt(CellPos pos);

  // One step of the depth-first search: adds (col, row) when it shows `type` and recurses on the
  // left, down, right and up neighbours.
  static void find(int col, int row, int type, CubeGroup& sameList);
  // The origin (never compared with `type`) followed by every cube of number `type` reachable from it.
  static CubeGroup SearchGroup(CellPos origin, int type);
  static bool checkPass(const CubeGroup& totalPass, CellPos pos) { return totalPass.Contains(pos); }

  // Lowest cube: bottom row left to right, then upwards; the first of equal numbers wins; (0, 0) if none.
  static CellPos FindMinItem(std::span<const CellPos> ignore = {});
  static std::array<CellPos, 3> FindMinItem3();
  // A cell whose tap (with the current modifier) makes a group of three, or (-1, -1).
  static CellPos FindTips();
  // The number of a new cube at pos.
  static int GetDownType(CellPos pos, GameMode mode);

  // Fills the board with numbers 1.._Top, then re-rolls until no group of three is left.
  static void CreateBoard();
  static void ResetInit();

  // Modifier codes 1..6 → +1, +2, +3, -1, -2, -3; anything else 0.
  static int ModifierAmount(int code);
  // "+1" … "-3", or empty.
  static const char* ModifierLabel(int code);
  // The feed record in the last slot, or null.
  static CubeConfig* GetLastBottomData();
  static int GetLastBottomDataIndex();
  // Some record on the board is an emptied cell.
  static bool HasEmptyCell();

  // Sweeps of ResetInit before it gives up (only reachable with a ceiling below 3).
  static constexpr int kMaxInitSweeps = 1000;
};
