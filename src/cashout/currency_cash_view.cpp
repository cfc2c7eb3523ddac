#include "cashout/currency_cash_view.h"

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "cashout/payout_entries.h"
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
  for (const auto& [input, key] : entries)
    if (input->Get() && prefs.HasKey(key)) (*input)->SetTextWithoutNotify(prefs.GetString(key));
}

void CurrencyCashView::StoreEntries() {
  auto& prefs = platform::Prefs();
  prefs.SetString(CashOutItemKeys::Account1Key(_currencyType), Entry(_accountEMail1));
  prefs.SetString(CashOutItemKeys::Account2Key(_currencyType), Entry(_accountEMail2));
}

bool CurrencyCashView::EntriesValid() {
  // The blanks a paste leaves at the ends are not part of an address.
  for (const auto* input : {&_accountEMail1, &_accountEMail2})
    if (platform::TextInput* field = input->Get())
      field->SetTextWithoutNotify(PayoutEntries::Trimmed(field->text));
  const std::string email = Entry(_accountEMail1), account = Entry(_accountEMail2);
  const char* emailFault = email.empty() ? kNoEmail : !PayoutEntries::IsEmail(email) ? kBadEmail : nullptr;
  const char* accountFault = account.empty()                                     ? kNoAccount
                             : !PayoutEntries::IsAccount(_currencyType, account) ? kBadAccount
                                                                                 : nullptr;
  if (emailFault) Tint(_accountEMail1Img, kMissing);
  if (accountFault) Tint(_accountEMail2Img, kMissing);
  if (const char* fault = emailFault ? emailFault : accountFault)
    ToolUtil::TipsView::Instance()->OpenTipsView(fault);
  return !emailFault && !accountFault;
}

void CurrencyCashView::Hide() { node()->SetActive(false); }

void CurrencyCashView::GetJexItem(const std::string& T, int index) {
  _currencyType = T;
  _moneyIndex = index;
  _jexItem = JexNS::JexApi::GetJexItemByIndex(T, index);
}

void CurrencyCashView::SetIPhone12JexItem() {
  _isIPhone12 = true;
  _currencyType = kPhone;
  _jexItem = JexNS::JexApi::GetJexItemByIndex(kPhone, 0);
}

void CurrencyCashView::OnClickRedeemBtn() {
  CashOutSounds::Click();
  Tint(_accountEMail1Img, platform::Color::White());
  Tint(_accountEMail2Img, platform::Color::White());
  // Nothing is stored or sent until both entries read as a payout form needs them.
  if (!EntriesValid()) return;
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
        Log("---SendReviewByItemFail---返现失败 code:" + std::to_string(code) + " " + message);
      },
      Life());
}

void CurrencyCashView::OnClickRedeemBtn3() {
  FillFromStore();
  Hide();
}

void CurrencyCashView::OnClickCloseBtn() {
  CashOutSounds::Click();
  CashOutPop::Out(
      _all.Get(), [this] { Hide(); }, Life());
}

}  // namespace Velnora
