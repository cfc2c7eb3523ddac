/*
 * Connects one currency's balance, item list, condition panel and account entry through messages.
 * Enabling the screen loads the balance and the list; clicking an item stores its index, and the
 * condition and redeem steps then work on that index. Message handlers act only while the screen
 * is visible, whereas RecheckItem and CurrencyIsUnlocking can be called on a hidden one and
 * therefore derive the currency from CurrencyId().
 */
#include "cashout/currency_view.h"

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_payload.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "redeem/jex_api.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"

namespace Velnora {
namespace {

std::optional<int> IndexOf(const ToolUtil::MessageEntity* entity) {
  auto text = CashOutPayload::Text(entity, 0);
  // Digits only rules out signs, and at most nine of them keeps std::stoi within int: 999999999
  // still fits. Whether the item exists is not checked here.
  if (!text || text->empty() || text->size() > 9 ||
      text->find_first_not_of("0123456789") != std::string::npos) {
    LogUtility::instance.Log(std::string(CurrencyView::TAG) +
                             " not an item index: " + text.value_or("(none)"));
    return std::nullopt;
  }
  return std::stoi(*text);
}

}  // namespace

std::string CurrencyView::CurrencyId() const {
  return _cashOutCurrency == CurrencyType::Currency_Amazon ? "Amazon" : "PayPal";
}

void CurrencyView::Handlers(bool add) {
  using Handler = ToolUtil::DelMessageDelivery;
  // One table serves both adding and removing, so a message added here is also unregistered in
  // OnDestroy.
  const std::pair<const char*, void (CurrencyView::*)(const ToolUtil::MessageEntity*)> table[] = {
      {CashOutInfo::OnClickCurrencyBtn, &CurrencyView::OnClickCurrencyBtn},
      {CashOutInfo::OpenCurrencyConditionView, &CurrencyView::OpenCurrencyConditionView},
      {CashOutInfo::OnClickRedeemBtn, &CurrencyView::OnClickRedeemBtn},
      {CashOutInfo::CurrencyIsUnlocking, &CurrencyView::OnCurrencyIsUnlocking},
      {CashOutInfo::CloseCurrency, &CurrencyView::CloseCurrency},
      {CashOutInfo::RefreshCash, &CurrencyView::OnRefreshCash},
  };
  for (const auto& [name, method] : table) {
    if (add)
      ToolUtil::MessageCenter::AddMsgListener(name, Handler::Of(this, method));
    else
      ToolUtil::MessageCenter::RemoveMsgListener(name, Handler::Of(this, method));
  }
}

void CurrencyView::Awake() { Handlers(true); }
void CurrencyView::OnDestroy() { Handlers(false); }

// Takes the parents into account, so a screen under an inactive parent counts as hidden too.
bool CurrencyView::Visible() const { return node()->ActiveInHierarchy(); }

void CurrencyView::ShowBalance() {
  _myCash = JexNS::JexApi::GetCash(CurrencyId());
  if (auto* label = _myCashText.Get())
    label->text = "<size=70>" + ToolUtil::LanguageMgr::Instance()->GetValueToKey("$") + "</size> " +
                  CashOutInstance::Instance().ShowCashText(_myCash, 2);
}

void CurrencyView::OnEnable() {
  ShowBalance();
  _currencyType = CurrencyId();
  if (auto* list = _currency1.Get()) list->SetJexitemList(_currencyType);
  // SetJexitemList rechecks the items, so the balance is read again to show a change made
  // meanwhile.
  ShowBalance();
}

// Uses _currencyType, which OnEnable fills; the callers make sure the screen is visible first.
void CurrencyView::OpenCondition(int index) {
  auto* condition = _currency2.Get();
  if (!condition) return;
  condition->node()->SetActive(true);
  condition->SetCurrencyMoney(_currencyType, index);
}

void CurrencyView::OnClickCurrencyBtn(const ToolUtil::MessageEntity* entity) {
  if (!Visible()) return;
  auto index = IndexOf(entity);
  if (!index) return;
  if (auto* condition = _currency2.Get()) condition->InitCurrencyCountDown();
  // Remembered because the open-condition and redeem messages are handled without reading an index
  // from them.
  _moneyIndex = *index;
  OpenCondition(*index);
}

void CurrencyView::OpenCurrencyConditionView(const ToolUtil::MessageEntity*) {
  if (Visible()) OpenCondition(_moneyIndex);
}

void CurrencyView::OnClickRedeemBtn(const ToolUtil::MessageEntity*) {
  if (!Visible()) return;
  auto* login = _currencyLogin.Get();
  if (!login) return;
  // The entry panel gets its item before it is activated, so it never appears without one. When
  // accounts are already stored, the flow goes straight on to OnClickRedeemBtn3.
  login->GetJexItem(_currencyType, _moneyIndex);
  login->node()->SetActive(true);
  if (CashOutItemKeys::HasAccounts(_currencyType)) login->OnClickRedeemBtn3();
}

void CurrencyView::OnCurrencyIsUnlocking(const ToolUtil::MessageEntity* entity) {
  if (!Visible()) return;
  if (auto index = IndexOf(entity)) RecheckItem(*index);
}

void CurrencyView::RecheckItem(int index) {
  const std::string T = CurrencyId();
  // Only items in the requested state are moved on; the others are left untouched.
  if (CashOutItemKeys(T, index).StateValue() != CashOutItemKeys::kRequested) return;
  if (auto* condition = _currency2.Get()) condition->SetCurrencyMoney2(T, index);
}

void CurrencyView::CurrencyIsUnlocking(int index) {
  const std::string T = CurrencyId();
  if (CashOutItemKeys(T, index).StateValue() != CashOutItemKeys::kRequested) return;
  if (auto* condition = _currency2.Get()) {
    // The advert is counted before the condition is evaluated, so the one that completes the
    // target already takes effect in this pass.
    condition->AddOrderAD(T, index);
    condition->SetCurrencyMoney2(T, index);
  }
}

void CurrencyView::CloseCurrency(const ToolUtil::MessageEntity*) {
  if (!Visible()) return;
  if (auto* condition = _currency2.Get()) condition->node()->SetActive(false);
}

void CurrencyView::OnRefreshCash(const ToolUtil::MessageEntity*) {
  if (Visible()) ShowBalance();
}

}  // namespace Velnora
