#pragma once
// One cube record. On the board: number (0 = emptied this turn), column, row (0 at the bottom).
// In the feed: the modifier code, the slot, row 0.
#include <cstdint>

struct CubeConfig {
  int32_t CUBE_TYPE = 0;
  int32_t CUBE_COL = 0;
  int32_t CUBE_ROW = 0;
};
