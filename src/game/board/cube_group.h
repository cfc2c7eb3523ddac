#pragma once
// A group of board cells in the order the search found them, with a bit per cell for membership.
// Fixed size: a search never allocates.
#include <array>
#include <cstdint>

#include "game/board/cell_pos.h"
#include "game/board/game_config.h"

class CubeGroup {
 public:
  static constexpr int kCells = GameConfig::MAX_COL * GameConfig::MAX_ROW;

  void Add(CellPos pos) {
    if (_count >= kCells || !InGrid(pos) || Contains(pos)) return;
    _cells[_count++] = pos;
    _mask |= Bit(pos);
  }
  bool Contains(CellPos pos) const { return InGrid(pos) && (_mask & Bit(pos)) != 0; }
  // Every cell of `other` counts as a member too (the cells of all groups of a pass).
  void Merge(const CubeGroup& other) { _mask |= other._mask; }
  int Count() const { return _count; }
  CellPos operator[](int i) const { return _cells[i]; }
  const CellPos* begin() const { return _cells.data(); }
  const CellPos* end() const { return _cells.data() + _count; }

  static bool InGrid(CellPos pos) {
    return pos.x >= 0 && pos.y >= 0 && pos.x < GameConfig::MAX_COL && pos.y < GameConfig::MAX_ROW;
  }

 private:
  static uint32_t Bit(CellPos pos) { return 1u << (pos.x * GameConfig::MAX_ROW + pos.y); }
  std::array<CellPos, kCells> _cells{};
  int _count = 0;
  uint32_t _mask = 0;
};
