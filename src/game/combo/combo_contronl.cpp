/*
 * Counts merged groups while a timed window stays open and turns a long enough run into a bonus on
 * the board. AddComboCount renews the window, Update runs it down, and StopCombo clears the count
 * when it expires. When the game wants to resume, checkCallEffect either hands the count to the
 * BonusSequence coroutine or gives the taps back. If the board is still busy it only leaves a
 * mark, and BoardRested makes the decision later.
 */
#include "game/combo/combo_contronl.h"

#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/combo/combo_view.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_view.h"
#include "game/view/touch_event.h"
#include "platform/core/static_state.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/node.h"
#include "util/log_utility.h"

ComboContronl* ComboContronl::instance = nullptr;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "ComboContronl", [] { ComboContronl::instance = nullptr; });
}  // namespace

namespace {

void Log(const char* text) { Velnora::LogUtility::instance.Log(text); }

// Each column is checked against its own length, and a position outside the lists gives null
// instead of a bad read.
platform::Node* CubeObject(CellPos pos) {
  auto& lists = BoardData::MainGameGoList;
  if (pos.x < 0 || pos.x >= static_cast<int>(lists.size())) return nullptr;
  if (pos.y < 0 || pos.y >= static_cast<int>(lists[pos.x].size())) return nullptr;
  return lists[pos.x][pos.y].Get();
}

// With no board there is nothing to wait for, so a resume is not withheld.
bool BoardIdle() { return !GameControl::instance || GameControl::instance->IsIdle(); }

}  // namespace

void ComboContronl::Awake() { instance = this; }

void ComboContronl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ComboContronl::Update(float dt) { AddCurrTime(dt); }

void ComboContronl::AddComboCount() {
  Log("AddComboCount");
  if (view) view->ShowComboView();
  StartCombo();
  AddExpCount();
  // Each group restarts the window: groups at 0, 2 and 4 seconds stay one combo although the
  // window is 3 seconds.
  CurrTime = 0.0f;
}

void ComboContronl::PauseCombo() {
  Log("PauseCombo");
  ComboSwitch = false;
}

void ComboContronl::ResumeCombo() {
  Log("ResumeCombo");
  // After StopCombo the count is 0, so a resume does not reopen an empty window.
  if (ExpCount != 0) ComboSwitch = true;
}

void ComboContronl::StartCombo() {
  Log("StartCombo");
  ComboSwitch = true;
}

void ComboContronl::StopCombo() {
  if (view) view->hideComboView();
  ComboSwitch = false;
  Log("StopCombo");
  CurrTime = 0.0f;
  ExpCount = 0;
  if (view) {
    view->UpdateComboProgress(0.0f, ExpCount);
    view->UpdateExpCount(ExpCount);
  }
}

void ComboContronl::AddExpCount() {
  ++ExpCount;
  if (view) view->UpdateExpCount(ExpCount);
}

void ComboContronl::AddCurrTime(float deltaTime) {
  if (!ComboSwitch) return;
  CurrTime += deltaTime;
  if (view) view->UpdateComboProgress(CurrTime / ComboTime, ExpCount);
  if (CurrTime > ComboTime) StopCombo();
}

bool ComboContronl::checkCallEffect() {
  // A call that is ignored leaves the taps and the deferred mark as they were; with the default of
  // 1 that is the first call.
  if (ignoreCount > 0) {
    --ignoreCount;
    return false;
  }
  TouchEvent::CanClick = false;
  // A resume while the board is busy (a popup closed mid-cascade or during the last refill) neither
  // starts a bonus nor gives the taps back: the turn's end or the board's rest does both.
  const bool idle = BoardIdle();
  _resumeDeferred = !idle;
  if (ExpCount > 2 && idle && !_bonusRunning) {
    CheckExpCount();
    return true;
  }
  if (!waitEffect && idle) TouchEvent::CanClick = true;
  return false;
}

void ComboContronl::BoardRested() {
  if (!_resumeDeferred) return;
  _resumeDeferred = false;
  // Paused again meanwhile: the next resume decides.
  if (!GameManager::GameStart || UIView::UIPopCount != 0) return;
  if (ExpCount > 2 && !_bonusRunning) {
    CheckExpCount();
    return;
  }
  if (!waitEffect) TouchEvent::CanClick = true;
}

void ComboContronl::AddExpToObject(platform::Vec3 position) {
  if (view) view->ShowEffect(position);
}

void ComboContronl::CheckExpCount() {
  if (ExpCount < 3) return;
  // The count is taken and zeroed before the coroutine starts, so the same groups cannot earn a
  // second bonus.
  const int n = ExpCount;
  ExpCount = 0;
  StartCoroutine(BonusSequence(n));
}

void ComboContronl::CancelBonus() {
  // A stopped coroutine never reaches the lines that lower its flags. Left up, they would block
  // later bonuses and keep the taps withheld.
  StopAllCoroutines();
  _bonusRunning = false;
  _resumeDeferred = false;
  waitEffect = false;
}

platform::Routine ComboContronl::BonusSequence(int n) {
  GameControl* board = GameControl::instance;
  if (!board) co_return;
  _bonusRunning = true;
  // A count of 3, 4 or 5 works on one cell, 6 or more on three.
  if (n <= 5) {
    const CellPos p = board->FindMinItem();
    platform::Node* object = CubeObject(p);
    if (!object) {
      // Nothing to act on: the board takes taps again and the game goes on.
      _bonusRunning = false;
      StopCombo();
      TouchEvent::CanClick = true;
      RaiseEvent(ToolUtil::EventEnum::GameStart);
      co_return;
    }
    waitEffect = true;
    AddExpToObject(object->WorldPosition());
    // The cell chosen before this wait is used after it, so the board must not change meanwhile;
    // waitEffect stops a resume from giving the taps back.
    co_await platform::Wait(1.0);
    waitEffect = false;
    _bonusRunning = false;
    board->AddCube(p, 1);
    StopCombo();
    co_return;
  }
  const auto ps = board->FindMinItem3();
  for (CellPos p : ps)
    if (platform::Node* object = CubeObject(p)) AddExpToObject(object->WorldPosition());
  waitEffect = true;
  co_await platform::Wait(1.0);
  waitEffect = false;
  _bonusRunning = false;
  board->ClearIndex(ps[0]);
  board->ClearIndex(ps[1]);
  board->AddCube(ps[2], -999);
  StopCombo();
}
