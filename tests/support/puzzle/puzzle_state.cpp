/*
 * Resets the puzzle's static state by hand, because statics outlive the scene's objects and would
 * carry one run's game into the next within the same process.
 */
#include "support/puzzle/puzzle_state.h"

#include "cashout/cash_out_manger.h"
#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/data/player_data_info.h"
#include "game/flow/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_view.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"

namespace testsupport {

void ResetPuzzleState() {
  PlayerDataInfo::ResetToInitial();
  GameManager::GameStart = false;
  GameManager::CurrGameMode = GameMode::Top;
  // CanClick starts out true, so it is GameStart that keeps FlowTest::GameReady() false after a
  // reset.
  TouchEvent::CanClick = true;
  UIView::UIPopCount = 0;
  GameControl::SendFinish = false;
  GameControl::HammerType = 0;
  GameControl::AllEmptyDataList.clear();
  GameControl::AllEmptyGo.clear();
  GameView::MoneyGoList.clear();
  BoardData::_Top = BoardData::kStartTop;
  EventManager::ResetFlow();
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
}

}  // namespace testsupport
