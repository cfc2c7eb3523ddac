/*
 * Pops the order-complete content in each time the object is enabled, and on the button's click
 * pops it out again before the object is switched off.
 */
#include "rewards/phone_order_done_view.h"

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/node.h"

namespace Velnora {

void PhoneOrderDoneView::Start() {
  CashOutButton::Bind(
      _okBtn, [this] { OnClickOk(); }, Life());
}

void PhoneOrderDoneView::OnEnable() { CashOutPop::In(_all.Get(), 0.7f, 0.3f); }

void PhoneOrderDoneView::Open() {
  // Raised first, so it is already on top when the pop starts.
  node()->SetAsLastSibling();
  node()->SetActive(true);
}

void PhoneOrderDoneView::OnClickOk() {
  CashOutSounds::Click();
  CashOutPop::Out(
      _all.Get(), [this] { node()->SetActive(false); }, Life());
}

}  // namespace Velnora
