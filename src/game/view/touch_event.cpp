/*
 * Turns a pointer press into a board cell and decides what the press means. Update filters out
 * presses on the interface and passes the world point to OnPress, which checks that the game
 * accepts taps and rounds the point to a cell. A cell on the board goes to UseProp if a prop is
 * armed and otherwise out as an OnClickNum event. CanClick is shared static state that other code
 * may read, as the hammer button does.
 */
#include "game/view/touch_event.h"

#include <cmath>

#include "game/board/board_data.h"
#include "game/board/game_config.h"
#include "game/board/game_control.h"
#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/props/prop_contronl.h"
#include "game/ui/ui_view.h"
#include "platform/core/static_state.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/ui_hit_test.h"
#include "util/log_utility.h"

TouchEvent* TouchEvent::instance = nullptr;
bool TouchEvent::CanClick = true;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("TouchEvent", [] {
  TouchEvent::instance = nullptr;
  TouchEvent::CanClick = true;
});
}  // namespace

namespace {
void Log(const std::string& text) { Velnora::LogUtility::instance.Log(text); }
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void TouchEvent::Awake() {
  instance = this;
  // A new game screen takes taps, whatever a screen before it left behind.
  CanClick = true;
}

void TouchEvent::OnDestroy() {
  // A later screen may have replaced the pointer already, and it must keep its own.
  if (instance == this) instance = nullptr;
}

CellPos TouchEvent::GetMouseClickToVec2(platform::Vec2 mousePos) {
  // nearbyint rounds halves to even in the default rounding mode.
  return {static_cast<int>(std::nearbyint(mousePos.x)), static_cast<int>(std::nearbyint(mousePos.y))};
}

void TouchEvent::Update(float) {
  if (!platform::Input::PointerDown()) return;
  Log(std::string("CanClick:") + Flag(CanClick));
  Log(std::string("GameStart") + Flag(GameManager::GameStart));
  const platform::Vec2 screen = platform::Input::PointerPosition();
  // The press is dropped only when both tests report the interface; if just one does, it still
  // reaches the board.
  if (platform::UiHitTest::IsPointerOverUI(screen) && platform::UiHitTest::AreTouchesOverUI()) return;
  OnPress(platform::Camera::Main().ScreenToWorld(screen).XY());
}

void TouchEvent::OnPress(platform::Vec2 world) {
  // Checked here as well as logged in Update, because OnPress is public and can be called without
  // the frame's input.
  if (!CanClick || !GameManager::GameStart) return;
  const platform::Vec3 origin = node()->localPosition;
  // Measured from the board's origin: with the node at (-2, -3), a press at (0.4, 0.6) becomes
  // (2.4, 3.6) and so cell (2, 4).
  const CellPos cell = GetMouseClickToVec2({world.x - origin.x, world.y - origin.y});
  // Tested after rounding, so the outer half of an edge cell still counts: x = -0.4 rounds to
  // column 0, while -0.6 gives -1 and misses.
  if (cell.x >= 0 && cell.x < GameConfig::MAX_COL && cell.y >= 0 && cell.y < GameConfig::MAX_ROW) {
    Log("_ClickIndex:" + cell.ToString());
    if (PropContronl::AnyArmed()) {
      UseProp(cell);
    } else {
      RaiseEvent(ToolUtil::EventEnum::OnClickNum,
                 {platform::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y))});
    }
    return;
  }
  // A press beside the board disarms the armed prop without spending it.
  if (PlayerDataInfo::isHammer && UIView::instance) UIView::instance->CancleHammer();
  if ((PlayerDataInfo::isAdd2 || PlayerDataInfo::isDec1) && PropContronl::instance)
    PropContronl::instance->HidePropMask();
}

// Spends the armed prop on a cell that OnPress has already found to be on the board. The hammer is
// spent on whichever cell was pressed, the other two only on a cube in the "Prop" sorting layer.
void TouchEvent::UseProp(CellPos cell) {
  if (PlayerDataInfo::isHammer) {
    PlayerDataInfo::HammerCount -= 1;
    LocalDataModel::SetLocalDataByKey(LocalDataKey::HammerCount, PlayerDataInfo::HammerCount);
    if (UIView::instance) {
      UIView::instance->UpdatePropLabel();
      // The hammer is put away before Use_Hammer is raised, so listeners run after the count is
      // saved and the disarming has been requested.
      UIView::instance->CancleHammer();
    }
    RaiseEvent(ToolUtil::EventEnum::Use_Hammer,
               {platform::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y))});
    return;
  }
  // Read once up front, so the count, the saved key and the amount all refer to the same prop. If
  // it is false, the prop is taken to be Dec1.
  const bool add2 = PlayerDataInfo::isAdd2;
  platform::Node* cube = nullptr;
  // The lists can be shorter than the board's limits; a cell without a cube leaves `cube` null and
  // costs nothing.
  if (cell.x < static_cast<int>(BoardData::MainGameGoList.size()) &&
      cell.y < static_cast<int>(BoardData::MainGameGoList[cell.x].size()))
    cube = BoardData::MainGameGoList[cell.x][cell.y].Get();
  if (cube && cube->sortingLayer == "Prop" && GameControl::instance) {
    int& count = add2 ? PlayerDataInfo::Add2Count : PlayerDataInfo::Dec1Count;
    count -= 1;
    LocalDataModel::SetLocalDataByKey(add2 ? LocalDataKey::Add2Count : LocalDataKey::Dec1Count, count);
    // Add2 raises the cube by 2 and Dec1 lowers it by 1.
    GameControl::instance->AddCube(cell, add2 ? 2 : -1);
    if (UIView::instance) UIView::instance->UpdatePropLabel();
  }
  // Runs whether or not the prop was spent, so a press on an unsuitable cube also ends the
  // selection.
  if (PropContronl::instance) PropContronl::instance->HidePropMask();
}
