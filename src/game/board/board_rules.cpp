/*
 * Implements the board's rules on the records in BoardData: finding groups, choosing new numbers,
 * suggesting a move and building a starting board. RecordAt is the bounds-checked access the
 * searches rest on, and SearchGroup is shared by the hint search and the board set-up. A group
 * counts from three connected equal cells, and type 0 marks an empty cell.
 */
#include "game/board/board_rules.h"

#include <algorithm>

#include "game/board/board_data.h"
#include "game/board/game_config.h"
#include "platform/core/log.h"
#include "util/ca_tool.h"

namespace {

std::vector<CubeConfig>* Column(int col) {
  if (col < 0 || col >= static_cast<int>(BoardData::GameData_CubeList.size())) return nullptr;
  return &BoardData::GameData_CubeList[col];
}

int Draw(int min, int max) { return ToolUtil::CATool::GetRandom(min, max); }

}  // namespace

// Null for a position off the board or without a record. The pointer goes into the column's
// vector, so don't keep it across edits of that column.
CubeConfig* BoardRules::RecordAt(CellPos pos) {
  auto* column = Column(pos.x);
  if (!column || pos.y < 0 || pos.y >= static_cast<int>(column->size()) || pos.y >= GameConfig::MAX_ROW)
    return nullptr;
  return &(*column)[pos.y];
}

CubeConfig* BoardRules::TryGetData(CellPos pos) {
  CubeConfig* record = RecordAt(pos);
  return record && record->CUBE_TYPE != 0 ? record : nullptr;
}

void BoardRules::find(int col, int row, int type, CubeGroup& sameList) {
  if (col < 0 || row < 0 || col >= GameConfig::MAX_COL || row >= GameConfig::MAX_ROW) return;
  const CubeConfig* record = RecordAt({col, row});
  if (!record || record->CUBE_TYPE != type) return;
  if (sameList.Contains({col, row})) return;
  // Added before recursing; otherwise two equal neighbours would keep calling each other without
  // end.
  sameList.Add({col, row});
  find(col - 1, row, type, sameList);
  find(col, row - 1, type, sameList);
  find(col + 1, row, type, sameList);
  find(col, row + 1, type, sameList);
}

// The origin is added without checking its own number, so a caller can ask what would connect if
// the cell had another one. A 3 treated as a 4 between two 4s gives a group of three.
CubeGroup BoardRules::SearchGroup(CellPos origin, int type) {
  CubeGroup group;
  group.Add(origin);
  find(origin.x - 1, origin.y, type, group);
  find(origin.x + 1, origin.y, type, group);
  find(origin.x, origin.y - 1, type, group);
  find(origin.x, origin.y + 1, type, group);
  return group;
}

CellPos BoardRules::FindMinItem(std::span<const CellPos> ignore) {
  CellPos best{0, 0};
  int min = 99;
  for (int y = 0; y < GameConfig::MAX_COL; ++y) {
    for (int x = 0; x < GameConfig::MAX_ROW; ++x) {
      CellPos pos{x, y};
      if (std::find(ignore.begin(), ignore.end(), pos) != ignore.end()) continue;
      const CubeConfig* record = TryGetData(pos);
      // Strictly smaller, so the first cell met wins a tie. If nothing qualifies, the result stays
      // {0, 0}.
      if (record && record->CUBE_TYPE < min) {
        min = record->CUBE_TYPE;
        best = pos;
      }
    }
  }
  return best;
}

std::array<CellPos, 3> BoardRules::FindMinItem3() {
  std::array<CellPos, 3> found{};
  // Each round ignores the cells found so far: the first passes an empty span, the third passes
  // two cells.
  for (int i = 0; i < 3; ++i) found[i] = FindMinItem(std::span<const CellPos>(found.data(), i));
  return found;
}

CellPos BoardRules::FindTips() {
  const CubeConfig* modifier = GetLastBottomData();
  const int e = modifier ? ModifierAmount(modifier->CUBE_TYPE) : 0;
  // Picks the corner where the scan starts, so hints vary: 1 is the lowest column and row, 2 the
  // last column, 3 the last of both, 4 the last row.
  const int d = Draw(1, 4);
  const bool colsDown = d == 2 || d == 3;
  const bool rowsDown = d == 3 || d == 4;
  for (int i = 0; i < GameConfig::MAX_COL; ++i) {
    const int col = colsDown ? GameConfig::MAX_COL - 1 - i : i;
    for (int j = 0; j < GameConfig::MAX_ROW; ++j) {
      const int row = rowsDown ? GameConfig::MAX_ROW - 1 - j : j;
      const CubeConfig* record = RecordAt({col, row});
      if (!record) continue;
      // Tests the cell as if the last feed modifier had been applied: with code 4 (-1), a 5
      // touching two 4s is a hint.
      if (SearchGroup({col, row}, record->CUBE_TYPE + e).Count() > 2) return {col, row};
    }
  }
  return kNoTips;
}

// Outside Link mode any number up to the ceiling may come. In Link mode the choice stays close to
// the left, right and lower neighbours: with _Top 6 and a neighbour of 4 the candidates are 3, 5
// and 4, since 6 is not below the ceiling.
int BoardRules::GetDownType(CellPos pos, GameMode mode) {
  const int top = BoardData::_Top;
  if (mode != GameMode::Link) return Draw(1, top);
  std::vector<int> candidates;
  candidates.reserve(12);
  for (CellPos neighbour :
       {CellPos{pos.x - 1, pos.y}, CellPos{pos.x + 1, pos.y}, CellPos{pos.x, pos.y - 1}}) {
    const CubeConfig* record = TryGetData(neighbour);
    if (!record) continue;
    const int v = record->CUBE_TYPE;
    if (v - 1 > 0) candidates.push_back(v - 1);
    if (v + 2 < top) candidates.push_back(v + 2);
    if (v + 1 < top) candidates.push_back(v + 1);
    candidates.push_back(v);
  }
  // Without duplicates, a number offered by two neighbours is no likelier than the others.
  candidates = ToolUtil::CATool::delRepeat(candidates);
  // No neighbour at all (the two leftmost columns emptied completely): any number up to the ceiling.
  if (candidates.empty()) return Draw(1, top);
  return candidates[Draw(0, static_cast<int>(candidates.size()) - 1)];
}

void BoardRules::CreateBoard() {
  BoardData::ResetBoardLists();
  for (int c = 0; c < GameConfig::MAX_COL; ++c)
    for (int r = 0; r < GameConfig::MAX_ROW; ++r)
      BoardData::GameData_CubeList[c].push_back({Draw(1, BoardData::_Top), c, r});
  ResetInit();
}

// Rerolls groups until a full sweep finds none. New numbers can form new groups, so another sweep
// follows each change, and the limit keeps unlucky draws from looping forever.
void BoardRules::ResetInit() {
  for (int sweep = 0; sweep < kMaxInitSweeps; ++sweep) {
    CubeGroup totalPass;
    bool rerolled = false;
    for (int c = 0; c < GameConfig::MAX_COL; ++c) {
      for (int r = 0; r < GameConfig::MAX_ROW; ++r) {
        if (checkPass(totalPass, {c, r})) continue;
        CubeConfig* origin = RecordAt({c, r});
        if (!origin) continue;
        CubeGroup group = SearchGroup({c, r}, origin->CUBE_TYPE);
        if (group.Count() <= 2) continue;
        totalPass.Merge(group);
        for (CellPos pos : group) RecordAt(pos)->CUBE_TYPE = Draw(1, BoardData::_Top);
        rerolled = true;
      }
    }
    // With nothing rerolled, this sweep has tested the whole board unchanged, so no group is left.
    if (!rerolled) return;
  }
  platform::Log::Warn("BoardRules: the board still holds a group after " + std::to_string(kMaxInitSweeps) +
                      " sweeps");
}

// Codes 1 to 3 add and 4 to 6 subtract; others give 0, meaning no change. kLabels below must keep
// the same order.
int BoardRules::ModifierAmount(int code) {
  static constexpr int kAmounts[] = {1, 2, 3, -1, -2, -3};
  return code >= 1 && code <= 6 ? kAmounts[code - 1] : 0;
}

const char* BoardRules::ModifierLabel(int code) {
  static constexpr const char* kLabels[] = {"+1", "+2", "+3", "-1", "-2", "-3"};
  return code >= 1 && code <= 6 ? kLabels[code - 1] : "";
}

// Goes by the stored CUBE_COL, not the place in the list: among five records it is the one with
// CUBE_COL 4. An empty feed gives -1.
int BoardRules::GetLastBottomDataIndex() {
  const int count = static_cast<int>(BoardData::BottomDataList.size());
  for (int i = 0; i < count; ++i)
    if (BoardData::BottomDataList[i].CUBE_COL + 1 == count) return i;
  return -1;
}

CubeConfig* BoardRules::GetLastBottomData() {
  int index = GetLastBottomDataIndex();
  return index < 0 ? nullptr : &BoardData::BottomDataList[index];
}

// Looks only at existing records, so a column that is merely short does not count as having an
// empty cell.
bool BoardRules::HasEmptyCell() {
  for (const auto& column : BoardData::GameData_CubeList)
    for (const auto& record : column)
      if (record.CUBE_TYPE == 0) return true;
  return false;
}
