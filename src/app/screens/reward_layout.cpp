#include "app/screens/reward_layout.h"

#include "app/screens/cash_out_layout.h"
#include "app/screens/currency_fly_cash_layout.h"
#include "app/screens/recvie_view_layout.h"
#include "app/screens/timeleft_view_layout.h"
#include "app/screens/widgets.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "rewards/online_often.h"
#include "rewards/recvie_view.h"
#include "rewards/timeleft_view.h"

using platform::Node;

namespace {

// The online counter, with its hint mark on the strip's sign-in button.
Velnora::OnlineOften* BuildOnlineOften(Node* parent, const Velnora::CashOutView* strip) {
  Node* holder = Node::Create("OnlineOften", parent);
  holder->SetActive(false);
  auto* online = holder->AddComponent<Velnora::OnlineOften>();
  if (Node* sign = strip ? strip->_signBtn.Get() : nullptr) {
    Node* tips = screens::Picture("tips", sign, "circle", {34, 34}, {26, 26});
    tips->GetComponent<platform::Image>()->color = platform::Color{0.93f, 0.2f, 0.2f, 1};
    tips->SetActive(false);
    online->_signTips = tips;
  }
  return online;
}

}  // namespace

RewardScreens RewardScreens::Build(const CashOutScreens& cashOut) {
  RewardScreens screens;
  Velnora::CashOutManger* manager = cashOut.manager;
  // The slot holds the reward screens; each of them is hidden until the manager shows it.
  cashOut.rewardsSlot->SetActive(true);
  screens.recvieView = BuildRecvieView(cashOut.rewardsSlot);
  manager->_RecvieView = screens.recvieView->node();

  screens.timeleftView = BuildTimeleftView(cashOut.rewardsSlot);
  manager->_timeleftView = screens.timeleftView->node();
  platform::WeakRef<Velnora::TimeleftView> timeleft = screens.timeleftView;
  platform::WeakRef<Velnora::CashOutManger> owner = manager;
  manager->_timeleftSaveStamp = [timeleft, owner] {
    if (timeleft) timeleft->SaveStamp(owner.Get());
  };
  manager->_timeleftIsOpen = [timeleft] {
    return timeleft && (timeleft->GetIsEnable() || timeleft->GetIsTime());
  };
  // The manager stamped already while it woke (before this screen was handed over).
  screens.timeleftView->SaveStamp(manager);

  screens.onlineOften = BuildOnlineOften(cashOut.rewardsSlot, cashOut.cashOutView);
  manager->_onlineOften = screens.onlineOften->node();
  screens.flyCash = BuildCurrencyFlyCash(cashOut.currencyFlySlot);
  // Shown and hidden with the module from now on; it may be on already.
  screens.onlineOften->node()->SetActive(Velnora::CashOutManger::CashOutBool);
  return screens;
}
