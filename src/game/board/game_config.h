#pragma once
// The board's constants.
#include "platform/engine/vec3.h"

struct GameConfig {
  static constexpr int MAX_COL = 5;
  static constexpr int MAX_ROW = 5;
  static constexpr int MAX_BOTTOM = 3;
  // Resting display scale of a cube, a feed cube and a board tile.
  static constexpr platform::Vec3 Coin_Sacles{0.7f, 0.7f, 1.0f};
  static constexpr platform::Vec3 Hammer_Sacles{0.7f, 0.7f, 1.0f};
};
