#pragma once
// A board cell (column x, row y), compared exactly.
#include <string>

struct CellPos {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const CellPos&) const = default;
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// No tapped cell (the tapped group has merged).
inline constexpr CellPos kNoClickIndex{999, 999};
// No hint.
inline constexpr CellPos kNoTips{-1, -1};
