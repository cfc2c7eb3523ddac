/*
 * Holds the shared storage for the board and the feed and empties it with capacity reserved.
 * Records and display objects are reset together to stay aligned; _Top is left unchanged.
 */
#include "game/board/board_data.h"

#include "game/board/game_config.h"

std::vector<std::vector<CubeConfig>> BoardData::GameData_CubeList;
std::vector<std::vector<platform::NodeRef>> BoardData::MainGameGoList;
int BoardData::_Top = BoardData::kStartTop;
std::vector<CubeConfig> BoardData::BottomDataList;
std::vector<platform::NodeRef> BoardData::BottomGoList;

void BoardData::ResetBoardLists() {
  GameData_CubeList.assign(GameConfig::MAX_COL, {});
  MainGameGoList.assign(GameConfig::MAX_COL, {});
  for (auto& column : GameData_CubeList) column.reserve(GameConfig::MAX_ROW);
  for (auto& column : MainGameGoList) column.reserve(GameConfig::MAX_ROW);
}

void BoardData::ResetFeedLists() {
  BottomDataList.clear();
  BottomGoList.clear();
  // One place more than MAX_BOTTOM, so the feed can briefly hold an extra record without
  // reallocating.
  BottomDataList.reserve(GameConfig::MAX_BOTTOM + 1);
  BottomGoList.reserve(GameConfig::MAX_BOTTOM + 1);
}
