/*
 * Drives the game panel by mirroring the static prop and coin counts into labels and by tracking
 * which of three popups is open. Every popup opened here goes through SetPopup, which keeps the
 * per-popup flag, the shared UIPopCount and the animation in step. Buying takes two calls:
 * ShowBuyView remembers the prop's name in currBuyStr, and AddProp later uses that name to pick
 * the count to raise and save.
 */
#include "game/ui/ui_view.h"

#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/props/prop_contronl.h"
#include "game/view/touch_event.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "util/audio/music_util.h"
#include "util/ca_tool.h"

UIView* UIView::instance = nullptr;
int UIView::UIPopCount = 0;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("UIView", [] {
  UIView::instance = nullptr;
  UIView::UIPopCount = 0;
});
}  // namespace

namespace {
void Click() { ToolUtil::MusicUtil::Instance().PlayEffectMusic("ui_btn_click"); }
}  // namespace

void UIView::Awake() {
  instance = this;
  // Every popup of a new game screen starts closed.
  UIPopCount = 0;
}

void UIView::Start() {
  UpdateCoin();
  UpdatePropLabel();
}

void UIView::OnDestroy() {
  // A newer panel may already have taken over the pointer in its Awake, so only the current owner
  // clears it.
  if (instance == this) instance = nullptr;
}

// Maps a popup node to its flag by pointer identity. Null or any other node gives nullptr, which
// SetPopup treats as nothing to do.
bool* UIView::OpenFlag(const platform::Node* popup) {
  if (!popup) return nullptr;
  if (popup == SetView) return &_setOpen;
  if (popup == LoseView) return &_loseOpen;
  if (popup == BuyView) return &_buyOpen;
  return nullptr;
}

bool UIView::IsPopupOpen(const platform::Node* popup) const {
  if (!popup) return false;
  if (popup == SetView) return _setOpen;
  if (popup == LoseView) return _loseOpen;
  if (popup == BuyView) return _buyOpen;
  return false;
}

bool UIView::SetPopup(platform::Node* popup, bool open) {
  bool* flag = OpenFlag(popup);
  // Repeated requests stop here, so opening a popup twice raises UIPopCount by one and not two.
  if (!flag || *flag == open) return false;
  *flag = open;
  // A close at 0 stays at 0, which can happen because Awake resets the counter on its own.
  UIPopCount = open ? UIPopCount + 1 : (UIPopCount > 0 ? UIPopCount - 1 : 0);
  if (open && popup->ActiveSelf()) {
    // Reopened while it animates out: stop the close (and its hide) and open it afresh.
    if (platform::Node* viewbox = popup->FindChild("viewbox")) platform::Tweens::KillNode(viewbox);
    popup->SetActive(false);
  }
  ToolUtil::CATool::PopUpAction(open, popup);
  return true;
}

void UIView::UpdateCoin() {
  if (text_Coin) text_Coin->text = std::to_string(PlayerDataInfo::Coin);
}

void UIView::UpdatePropLabel() {
  if (text_Hammer) text_Hammer->text = std::to_string(PlayerDataInfo::HammerCount);
  if (text_Add2) text_Add2->text = std::to_string(PlayerDataInfo::Add2Count);
  if (text_Dec1) text_Dec1->text = std::to_string(PlayerDataInfo::Dec1Count);
}

void UIView::OnClickPauseBtn() {
  Click();
  if (!SetPopup(SetView, true)) return;
  RaiseEvent(ToolUtil::EventEnum::GamePause);
}

void UIView::ShowLoseView() {
  if (IsPopupOpen(LoseView)) return;
  RaiseEvent(ToolUtil::EventEnum::GamePause);
  SetPopup(LoseView, true);
}

void UIView::ShowBuyView(const std::string& _str) {
  if (IsPopupOpen(BuyView)) return;
  // Set before the popup opens, since AddProp has no other way to learn which prop is being
  // bought.
  currBuyStr = _str;
  SetPopup(BuyView, true);
}

void UIView::OnClickHammer() {
  Click();
  if (!TouchEvent::CanClick || !GameManager::GameStart) return;
  if (PlayerDataInfo::HammerCount > 0) {
    if (PropContronl::instance) {
      // Any other armed prop is released first, so that the hammer is the one in hand.
      PropContronl::instance->DisarmAll();
      PropContronl::instance->ShowProp(true);
    }
    return;
  }
  // With no hammer left, the same button offers one for sale and pauses the game.
  ShowBuyView("hammer");
  RaiseEvent(ToolUtil::EventEnum::GamePause);
}

void UIView::CancleHammer() {
  if (PropContronl::instance) PropContronl::instance->ShowProp(false);
}

void UIView::AddProp(int _Num) {
  int* count = nullptr;
  LocalDataKey key = LocalDataKey::HammerCount;
  if (currBuyStr == "hammer") {
    count = &PlayerDataInfo::HammerCount;
  } else if (currBuyStr == "Dec1") {
    count = &PlayerDataInfo::Dec1Count;
    key = LocalDataKey::Dec1Count;
  } else if (currBuyStr == "Add2") {
    count = &PlayerDataInfo::Add2Count;
    key = LocalDataKey::Add2Count;
  }
  // An unknown name changes neither a count nor the stored data.
  if (!count) {
    platform::Log::Warn("UIView.AddProp: unknown prop '" + currBuyStr + "'");
    return;
  }
  *count += _Num;
  LocalDataModel::SetLocalDataByKey(key, *count);
  if (!propLabelHolder) {
    UpdatePropLabel();
    return;
  }
  // The count is already raised and saved by now; the label follows at the peak of the growth,
  // after 0.3 s, and the holder is back to size at 0.5 s.
  platform::Sequence* grow = platform::Tweens::NewSequence();
  grow->Append(platform::Tweens::Scale(propLabelHolder, {1.3f, 1.3f, 1.3f}, 0.3f))
      ->AppendCallback([this] { UpdatePropLabel(); }, Life())
      ->Append(platform::Tweens::Scale(propLabelHolder, {1.0f, 1.0f, 1.0f}, 0.2f));
  // Ties the sequence to the holder, while the callback is tied to this panel, because either may
  // go first.
  grow->SetLink(propLabelHolder->Life());
}
