/*
 * Collects the two payout accounts of a currency and either hands over to the condition panel or,
 * in phone mode, submits the item itself. GetJexItem or SetIPhone12JexItem must run before the
 * view is activated, because OnEnable fills the inputs from keys built on _currencyType. A tap on
 * redeem checks both entries, stores them and hides the view. The condition panel then reads the
 * accounts back from the preferences, so the store is the link between the two.
 */
#include "cashout/currency_cash_view.h"

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text_input.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"

namespace Velnora {
namespace {

using ToolUtil::MessageCenter;
constexpr platform::Color kMissing{1.0f, 0.78f, 0.78f, 1};
constexpr const char* kPhone = "iPhone12";

void Log(const std::string& text) {
  LogUtility::instance.Log(std::string(CurrencyCashView::TAG) + " " + text);
}

void Tint(const platform::WeakRef<platform::Image>& background, platform::Color color) {
  if (auto* image = background.Get()) image->color = color;
}

}  // namespace

void CurrencyCashView::Start() {
  CashOutButton::Bind(
      _redeemBtn, [this] { OnClickRedeemBtn(); }, Life());
  CashOutButton::Bind(
      _closeBtn, [this] { OnClickCloseBtn(); }, Life());
}

void CurrencyCashView::OnEnable() {
  CashOutPop::In(_all.Get(), 0.7f, 0.3f);
  FillFromStore();
}

std::string CurrencyCashView::Entry(const platform::WeakRef<platform::TextInput>& input) const {
  return input ? input->text : std::string();
}

void CurrencyCashView::FillFromStore() {
  const auto& prefs = platform::Prefs();
  const std::pair<const platform::WeakRef<platform::TextInput>*, std::string> entries[] = {
      {&_accountEMail1, CashOutItemKeys::Account1Key(_currencyType)},
      {&_accountEMail2, CashOutItemKeys::Account2Key(_currencyType)}};
  // An input without a stored account keeps the text it already has.
  for (const auto& [input, key] : entries)
    if (input->Get() && prefs.HasKey(key)) (*input)->SetTextWithoutNotify(prefs.GetString(key));
}

void CurrencyCashView::StoreEntries() {
  auto& prefs = platform::Prefs();
  prefs.SetString(CashOutItemKeys::Account1Key(_currencyType), Entry(_accountEMail1));
  prefs.SetString(CashOutItemKeys::Account2Key(_currencyType), Entry(_accountEMail2));
}

// Both entries are checked before anything returns, so two empty ones are both tinted while a
// single toast asks for the email first.
bool CurrencyCashView::EntriesPresent() {
  const bool first = !Entry(_accountEMail1).empty();
  const bool second = !Entry(_accountEMail2).empty();
  if (!first) Tint(_accountEMail1Img, kMissing);
  if (!second) Tint(_accountEMail2Img, kMissing);
  if (!first || !second) ToolUtil::TipsView::Instance()->OpenTipsView(!first ? kNoEmail : kNoAccount);
  return first && second;
}

void CurrencyCashView::Hide() { node()->SetActive(false); }

void CurrencyCashView::GetJexItem(const std::string& T, int index) {
  _currencyType = T;
  _moneyIndex = index;
  _jexItem = JexNS::JexApi::GetJexItemByIndex(T, index);
}

// More than a selection: each call asks for the phone piece reward and credits it when it is
// offered. The item is taken from index 0 of its type.
void CurrencyCashView::SetIPhone12JexItem() {
  _isIPhone12 = true;
  _currencyType = kPhone;
  _canShowResult = JexNS::JexApi::ShowCollectWithEvent(kPhone, "iPhone12Rv");
  if (_canShowResult.canShow)
    JexNS::JexApi::CollectCash(_canShowResult);
  else
    Log("iPhone12Rv not offered: " + _canShowResult.reason);
  _jexItem = JexNS::JexApi::GetJexItemByIndex(kPhone, 0);
}

void CurrencyCashView::OnClickRedeemBtn() {
  CashOutSounds::Click();
  Tint(_accountEMail1Img, platform::Color::White());
  Tint(_accountEMail2Img, platform::Color::White());
  // An empty entry is no payout account: nothing is stored or sent until both are filled.
  if (!EntriesPresent()) return;
  // Stored before the message goes out, because the condition panel takes the accounts from the
  // preferences and not from these inputs.
  StoreEntries();
  Hide();
  if (!_isIPhone12) {
    MessageCenter::DispatchMessage(CashOutInfo::OpenCurrencyConditionView);
    return;
  }
  OnClickRedeemBtn2();
}

void CurrencyCashView::OnClickRedeemBtn2() {
  Tint(_accountEMail1Img, platform::Color::White());
  Tint(_accountEMail2Img, platform::Color::White());
  Hide();
  if (!_jexItem) {
    Log("---SendReviewByItemFail---返现失败 no item");
    return;
  }
  // The answer comes later, when GetJexItem may have pointed the view at another item; the copies
  // keep the state and task on the item that was sent.
  const std::string T = _currencyType;
  const int index = _moneyIndex;
  const std::string first = Entry(_accountEMail1);
  const std::string second = Entry(_accountEMail2);
  JexNS::JexApi::SendReviewByItem(
      first, second, *_jexItem,
      [this, T, index](const std::string&, int) {
        // A phone order has its own message, once its adverts complete it.
        if (T != kPhone)
          ToolUtil::TipsView::Instance()->OpenTipsView(T == "Amazon" ? kAmazonSent : kPaypalSent);
        MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
        // State and task are written before the messages that follow, so a listener that reads the
        // keys finds the item paid out.
        const CashOutItemKeys keys(T, index);
        keys.SetState(CashOutItemKeys::kRedeemed);
        keys.SetTask(CashOutItemKeys::kPaidOut);
        MessageCenter::DispatchMessage(CashOutInfo::SendReviewByItem);
        MessageCenter::DispatchMessage(CashOutInfo::CloseCurrency);
        MessageCenter::DispatchMessage(CashOutInfo::IsCurrencyBtnOnClick);
        StoreEntries();
        // The phone's order window starts only once the server has the order.
        if (_isIPhone12 && _orderDelivery) _orderDelivery();
      },
      [](int64_t code, const std::string& message) {
        // A failure changes no stored state, so the item can be submitted again.
        Log("---SendReviewByItemFail---返现失败 code:" + std::to_string(code) + " " + message);
      },
      Life());
}

void CurrencyCashView::OnClickRedeemBtn3() {
  FillFromStore();
  Hide();
}

// Hide is handed to the scale-out as its callback instead of being called here, so the content can
// still be seen shrinking.
void CurrencyCashView::OnClickCloseBtn() {
  CashOutSounds::Click();
  CashOutPop::Out(
      _all.Get(), [this] { Hide(); }, Life());
}

}  // namespace Velnora
