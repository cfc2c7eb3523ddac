#pragma once
// The board and the feed as records and their display objects, index-aligned: the object at [c][r]
// shows the record at [c][r]. Shared by the rules and the presentation.
#include <vector>

#include "game/board/cube_config.h"
#include "platform/engine/lifetime.h"

class BoardData {
 public:
  // Column c holds its records bottom first; at rest each column has MAX_ROW records, index = row.
  static std::vector<std::vector<CubeConfig>> GameData_CubeList;
  static std::vector<std::vector<platform::NodeRef>> MainGameGoList;
  // The highest number reached since the board was built; the ceiling of new numbers.
  static int _Top;
  static constexpr int kStartTop = 4;

  static std::vector<CubeConfig> BottomDataList;
  static std::vector<platform::NodeRef> BottomGoList;

  // Empty columns with room for a full column each, so the turn's edits never allocate.
  static void ResetBoardLists();
  static void ResetFeedLists();
};
