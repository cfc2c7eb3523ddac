/*
 * Fills the reward slots of an already built cash-out canvas and hands the sign-in and chest
 * screens to its manager. ConnectOnlineTime comes after Build, as it writes into the sign-in
 * screen made there. The callbacks hold weak references, so they do nothing once their target is
 * gone.
 */
#include "app/screens/bonus_screens_layout.h"

#include "app/screens/cash_out_layout.h"
#include "cashout/cash_out_manger.h"
#include "platform/engine/node.h"
#include "rewards/online_often.h"
#include "rewards/reasure_chest_mrg.h"
#include "rewards/sign_view.h"

BonusScreens BonusScreens::Build(CashOutScreens& screens) {
  BonusScreens built;
  // The slot holds screens that each show on their own.
  screens.rewardsSlot->SetActive(true);
  built.signView = BuildSignView(screens.rewardsSlot, screens);
  // The chest trigger comes back through the last argument, as does the phone entry below.
  built.chests = BuildChestGame(screens.rewardsSlot, screens, built.chestButton);
  built.phonePanel = BuildPhonePrize(screens, built.phoneButton);
  Velnora::CashOutManger* manager = screens.manager;
  // The receipt the sign-in opens shows (and takes presses) above it.
  if (platform::Node* receipt = manager->_RecvieView.Get()) receipt->SetAsLastSibling();
  manager->_signView = built.signView->node();
  manager->_cash = built.chests->node();
  manager->_reasureChestsAnim =
      [chests = platform::WeakRef<Velnora::ReasureChestMrg>(built.chests)](platform::Node* from) {
        if (Velnora::ReasureChestMrg* game = chests.Get()) game->ReasureChestsAnim(from);
      };
  return built;
}

void BonusScreens::ConnectOnlineTime(Velnora::OnlineOften& counter) const {
  signView->_onlineOften = counter.node();
  platform::WeakRef<Velnora::OnlineOften> weak(&counter);
  signView->_getOnlineOftenTime = [weak] {
    const Velnora::OnlineOften* online = weak.Get();
    // Without a counter the online time reads as zero.
    return online ? online->GetOnlineOftenTime() : Velnora::OnlineOften::Span{0};
  };
  signView->_desInfo = [weak] {
    if (Velnora::OnlineOften* online = weak.Get()) online->DesInfo();
  };
}
