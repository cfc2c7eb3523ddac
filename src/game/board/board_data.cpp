/*
 * Holds the storage of the shared board and feed lists and empties it. Records and display objects
 * are reset as a pair, because the same index must keep meaning the same cube. The registered
 * callback also puts _Top back; the two reset methods leave it as it is.
 */
#include "game/board/board_data.h"

#include "game/board/game_config.h"
#include "platform/core/static_state.h"

std::vector<std::vector<CubeConfig>> BoardData::GameData_CubeList;
std::vector<std::vector<platform::NodeRef>> BoardData::MainGameGoList;
int BoardData::_Top = BoardData::kStartTop;
std::vector<CubeConfig> BoardData::BottomDataList;
std::vector<platform::NodeRef> BoardData::BottomGoList;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("BoardData", [] {
  BoardData::GameData_CubeList.clear();
  BoardData::MainGameGoList.clear();
  BoardData::_Top = BoardData::kStartTop;
  BoardData::BottomDataList.clear();
  BoardData::BottomGoList.clear();
});
}  // namespace

void BoardData::ResetBoardLists() {
  GameData_CubeList.assign(GameConfig::MAX_COL, {});
  MainGameGoList.assign(GameConfig::MAX_COL, {});
  // Reserved after the assign, because a copied empty column does not bring its capacity along.
  for (auto& column : GameData_CubeList) column.reserve(GameConfig::MAX_ROW);
  for (auto& column : MainGameGoList) column.reserve(GameConfig::MAX_ROW);
}

void BoardData::ResetFeedLists() {
  BottomDataList.clear();
  BottomGoList.clear();
  BottomDataList.reserve(GameConfig::MAX_BOTTOM + 1);
  BottomGoList.reserve(GameConfig::MAX_BOTTOM + 1);
}
