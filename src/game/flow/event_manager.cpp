/*
 * Connects events on the global dispatcher to the board, the views, the hit points, experience and
 * adverts. RegistEvent ties kBindings to static handlers, which unpack a payload where they need
 * one and skip game objects that do not exist. Dispatch is synchronous, so an event raised inside
 * a handler is finished before that handler goes on. GamePause and GameStart switch the run flag
 * and hold or resume the combo; OfferReward pauses, opens the receipt and raises GameStart again
 * once no form is left.
 */
#include "game/flow/event_manager.h"

#include <any>
#include <string>
#include <utility>

#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/combo/combo_contronl.h"
#include "game/combo/exp_contronl.h"
#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/props/hp_control.h"
#include "game/support/game_ads.h"
#include "game/ui/ui_view.h"
#include "game/view/bottom_view.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/engine/vec2.h"
#include "util/log_utility.h"

using ToolUtil::EventEnum;

bool EventManager::_callAnywayRequested = false;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("EventManager",
                                                                                 &EventManager::ResetFlow);
}  // namespace

namespace {

void Log(const std::string& text) { Velnora::LogUtility::instance.Log(text); }

// The pointer form of any_cast answers null on a mismatch instead of throwing, and the type must
// match exactly: an int raised with AddExp, which expects a float, is logged and dropped. On
// failure `out` stays untouched.
template <class T>
bool Payload(const EventManager::Args& args, T& out, const char* event) {
  if (!args.empty()) {
    if (const T* value = std::any_cast<T>(&args[0])) {
      out = *value;
      return true;
    }
  }
  platform::Log::Warn(std::string("EventManager.") + event + ": missing or wrong payload");
  return false;
}

// Cells travel as a Vec2 of floats, and the casts cut toward zero, so (2.9, 3.0) becomes cell {2,
// 3}. Bounds are not checked here.
bool CellPayload(const EventManager::Args& args, CellPos& cell, const char* event) {
  platform::Vec2 value;
  if (!Payload(args, value, event)) return false;
  cell = {static_cast<int>(value.x), static_cast<int>(value.y)};
  return true;
}

using Handler = void (*)(const EventManager::Args&);
// A plain function pointer lets UnregistEvent build its handler from the very function that
// RegistEvent used.
struct Binding {
  EventEnum evt;
  Handler handler;
};

// The registration order of the hub.
constexpr Binding kBindings[] = {
    {EventEnum::OnClickNum, &EventManager::OnClickNum},
    {EventEnum::UpdateGameView, &EventManager::UpdateGameView},
    {EventEnum::CheckConnect, &EventManager::CheckConnect},
    {EventEnum::DownFinish, &EventManager::DownFinish},
    {EventEnum::GameStart, &EventManager::GameStart},
    {EventEnum::GamePause, &EventManager::GamePause},
    {EventEnum::AddHp, &EventManager::AddHp},
    {EventEnum::SubHp, &EventManager::SubHp},
    {EventEnum::Replay, &EventManager::Replay},
    {EventEnum::AddExp, &EventManager::AddExp},
    {EventEnum::Use_Hammer, &EventManager::UseHammer},
    {EventEnum::CoinChange, &EventManager::CoinChange},
    {EventEnum::CubeClearFinish, &EventManager::CubeClearFinish},
    {EventEnum::FreePP, &EventManager::FreePP},
    {EventEnum::FreeAM, &EventManager::FreeAM},
    {EventEnum::MergeAM, &EventManager::MergeAM},
    {EventEnum::MergePP, &EventManager::MergePP},
};

}  // namespace

EventManager& EventManager::Instance() {
  static EventManager hub;
  return hub;
}

void EventManager::RegistEvent() {
  // One set of handlers for the process: a second game screen must not deliver every event twice.
  if (_registered) return;
  for (const auto& b : kBindings)
    ToolUtil::EventDispatcher::Global().AddEventListener(b.evt, ToolUtil::EventHandler::Of(b.handler));
  _registered = true;
}

void EventManager::UnregistEvent() {
  if (!_registered) return;
  for (const auto& b : kBindings)
    ToolUtil::EventDispatcher::Global().RemoveEventListener(b.evt, ToolUtil::EventHandler::Of(b.handler));
  _registered = false;
}

// Clears only the pending advert request; the listeners stay registered.
void EventManager::ResetFlow() { _callAnywayRequested = false; }

void EventManager::OnClickNum(const Args& args) {
  Log("OnClickNum");
  CellPos cell;
  if (!CellPayload(args, cell, "OnClickNum") || !GameControl::instance) return;
  GameControl::instance->AddCube(cell, 0);
}

void EventManager::UpdateGameView(const Args&) {
  Log("UpdateGameView");
  if (GameView::instance) GameView::instance->UpdateGameCubeInfo();
  if (BottomView::instance) BottomView::instance->PopData();
}

void EventManager::CheckConnect(const Args&) {
  Log("CheckConnect");
  if (GameControl::instance) GameControl::instance->CheckConnect();
}

void EventManager::DownFinish(const Args& args) {
  Log("DownFinish");
  CheckConnect(args);
}

// Pauses are not counted: a single GameStart that gets through its checks undoes several of them.
void EventManager::GamePause(const Args&) {
  Log("999 GamePause");
  GameManager::GameStart = false;
  if (ComboContronl::instance) ComboContronl::instance->PauseCombo();
}

// Runs when a level-up has left isNeedCallAnyway set. That flag stays up until the advert closes,
// so _callAnywayRequested is what stops GameStart and CubeClearFinish from asking again in the
// meantime.
void EventManager::CallAnyway(const char* from) {
  if (!ExpContronl::isNeedCallAnyway || _callAnywayRequested) return;
  Log(std::string("========================") + from +
      "==========================CallAnyway Level:" + std::to_string(PlayerDataInfo::Level));
  // Must be set before the request: without an advert policy GameAds runs the close callback at
  // once, and setting the flag afterwards would leave it stuck on true.
  _callAnywayRequested = true;
  GameAds::ShowAdAnyway("", "", [] {
    ExpContronl::isNeedCallAnyway = false;
    _callAnywayRequested = false;
  });
  GameAds::ShowBannerAd("", "");
  // Levels 3, 6, 9 and so on also ask for a review, once per advert request.
  if (PlayerDataInfo::Level % 3 == 0) {
    Log("RequestReview");
    GameAds::AskForReviewNow();
  }
}

void EventManager::GameStart(const Args&) {
  Log("UIView.UIPopCount:" + std::to_string(UIView::UIPopCount));
  // With a popup still open the game stays as it is, so closing the last one has to raise
  // GameStart again.
  if (UIView::UIPopCount != 0) return;
  // When checkCallEffect answers true, this start ends here: the combo is not resumed, the run
  // flag is unchanged and no advert is asked for.
  if (ComboContronl::instance && ComboContronl::instance->checkCallEffect()) return;
  Log("999 GameStart");
  if (ComboContronl::instance) ComboContronl::instance->ResumeCombo();
  GameManager::GameStart = true;
  Log(std::string("checkisNeedCallAnyway:") + (ExpContronl::isNeedCallAnyway ? "True" : "False"));
  CallAnyway("GameStart");
}

void EventManager::CubeClearFinish(const Args&) {
  // Cubes that finish clearing during a pause must not resume the combo or bring up an advert.
  if (!GameManager::GameStart) return;
  if (ComboContronl::instance && ComboContronl::instance->checkCallEffect()) return;
  if (ComboContronl::instance) ComboContronl::instance->ResumeCombo();
  CallAnyway("CubeClearFinish");
}

void EventManager::AddHp(const Args&) {
  if (HPControl::instance) HPControl::instance->AddHP();
}

void EventManager::SubHp(const Args&) {
  // A non-zero HammerType marks a hammer move, which costs no hit point.
  if (GameControl::HammerType != 0) return;
  if (HPControl::instance) HPControl::instance->SubHP();
}

// The order matters: the starting _Top is set first, then the views and the board are emptied, and
// only then are the cubes and the bottom row built again, so the rebuilding does not meet
// leftovers of the old round. The close callback is empty because nothing waits for this advert.
void EventManager::Replay(const Args&) {
  BoardData::_Top = BoardData::kStartTop;
  if (GameView::instance) {
    GameView::instance->CloseTips();
    GameView::instance->GameViewClearAllData();
  }
  if (BottomView::instance) BottomView::instance->BottomViewClearAllData();
  if (GameControl::instance) GameControl::instance->ClearAndStopGame();
  if (GameView::instance) GameView::instance->InitGameCube();
  if (BottomView::instance) BottomView::instance->initBottomView();
  if (HPControl::instance) HPControl::instance->ResetHp();
  TouchEvent::CanClick = true;
  GameAds::ShowAdAnyway("Game", "Replay", [] {});
}

void EventManager::AddExp(const Args& args) {
  float amount = 0.0f;
  if (!Payload(args, amount, "AddExp")) return;
  if (ExpContronl::instance) ExpContronl::instance->AddExp(amount);
}

void EventManager::UseHammer(const Args& args) {
  CellPos cell;
  if (!CellPayload(args, cell, "Use_Hammer") || !GameControl::instance) return;
  // Set before AddCube, so that a SubHp raised while the hammer acts already sees a non-zero type.
  GameControl::HammerType = -999;
  GameControl::instance->AddCube(cell, -999);
}

// The payload is a difference, not a balance: 30 coins with a change of -10 become 20. The new
// balance is stored before the display is refreshed.
void EventManager::CoinChange(const Args& args) {
  int change = 0;
  if (!Payload(args, change, "CoinChange")) return;
  PlayerDataInfo::Coin += change;
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Coin, PlayerDataInfo::Coin);
  if (UIView::instance) UIView::instance->UpdateCoin();
}

// With the module off, `spent` runs at once and the game is never paused. Otherwise both endings
// of the receipt lead to resume; the one without an advert runs `spent` first, while for the
// successful one `spent` is handed over separately as the last argument.
void EventManager::OfferReward(const char* currency, const char* eventName,
                               const std::function<void()>& spent) {
  if (!Velnora::CashOutManger::CashOutBool) {
    if (spent) spent();
    return;
  }
  GamePause({});
  Log(std::string("Call ") + eventName);
  // Copied into the callbacks, which may run after this function has returned.
  std::string name = eventName;
  auto resume = [name](const char* how) {
    Log(name + " " + how);
    // While another form is open the game stays paused. GameStart then applies its own popup check
    // as well.
    if (Velnora::CashOutManger::FormCount == 0) RaiseEvent(EventEnum::GameStart);
  };
  Velnora::CashOutInstance::Instance().OpenRecvieView(
      currency, eventName, [resume] { resume("succeCall"); },
      [resume, spent] {
        if (spent) spent();
        resume("noAdCall");
      },
      spent);
}

void EventManager::FreePP(const Args&) {
  OfferReward("PayPal", "FreePP",
              [] { LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreePP, false); });
}
void EventManager::FreeAM(const Args&) {
  OfferReward("Amazon", "FreeAM",
              [] { LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreeAM, false); });
}
// Merge rewards pass no `spent`, so nothing is stored and they can be offered repeatedly.
void EventManager::MergePP(const Args&) { OfferReward("PayPal", "MergePP"); }
void EventManager::MergeAM(const Args&) { OfferReward("Amazon", "MergeAM"); }
