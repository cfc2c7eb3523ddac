#include "app/screens/reward_layout.h"

#include "app/screens/cash_out_layout.h"
#include "app/screens/recvie_view_layout.h"
#include "cashout/cash_out_manger.h"
#include "platform/engine/node.h"
#include "rewards/recvie_view.h"

RewardScreens RewardScreens::Build(const CashOutScreens& cashOut) {
  RewardScreens screens;
  // The slot holds the reward screens; each of them is hidden until the manager shows it.
  cashOut.rewardsSlot->SetActive(true);
  screens.recvieView = BuildRecvieView(cashOut.rewardsSlot);
  cashOut.manager->_RecvieView = screens.recvieView->node();
  return screens;
}
