/*
 * Collects a form's text entries, checks and stores them, and submits the chosen redeem item.
 * Fields() is the centre: it lists input, background and storage key for the current mode, and
 * filling, checking, tinting and storing all loop over it. GetJexItem or SetIPhone12JexItem has to
 * choose the currency and item first, since the keys are built from _currencyType. A payout form
 * then hands over by message, while a phone order goes straight on to OnClickRedeemBtn2.
 */
#include "cashout/currency_cash_view.h"

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "cashout/delivery_entries.h"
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
// Serves as the redeem client's item type and, through _currencyType, as part of the storage keys,
// so entries already saved on a device depend on this text.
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
  // An absent input reads as empty text, so for the e-mail, account and phone it counts as a
  // missing entry.
  return input ? input->text : std::string();
}

// The pointers refer to members of this view, and Fault uses them to tell the entries apart. The
// order of the list decides which fault is told first.
std::vector<CurrencyCashView::Field> CurrencyCashView::Fields() const {
  const std::string& T = _currencyType;
  if (_isIPhone12)
    return {{&_deliveryName, &_deliveryNameImg, CashOutItemKeys::DeliveryKey(T, "Name")},
            {&_deliveryAddress, &_deliveryAddressImg, CashOutItemKeys::DeliveryKey(T, "Address")},
            {&_deliveryPhone, &_deliveryPhoneImg, CashOutItemKeys::DeliveryKey(T, "Phone")},
            {&_accountEMail1, &_accountEMail1Img, CashOutItemKeys::Account1Key(T)}};
  return {{&_accountEMail1, &_accountEMail1Img, CashOutItemKeys::Account1Key(T)},
          {&_accountEMail2, &_accountEMail2Img, CashOutItemKeys::Account2Key(T)}};
}

const char* CurrencyCashView::Fault(const Field& field) const {
  const std::string text = Entry(*field.input);
  if (field.input == &_accountEMail1)
    return text.empty() ? kNoEmail : !PayoutEntries::IsEmail(text) ? kBadEmail : nullptr;
  if (field.input == &_accountEMail2)
    return text.empty() ? kNoAccount : !PayoutEntries::IsAccount(_currencyType, text) ? kBadAccount : nullptr;
  if (field.input == &_deliveryName) return DeliveryEntries::IsName(text) ? nullptr : kNoName;
  if (field.input == &_deliveryAddress) return DeliveryEntries::IsAddress(text) ? nullptr : kNoAddress;
  // Whatever matched no branch above is treated as the phone number, so an input added to Fields()
  // needs its own branch before this line.
  return text.empty() ? kNoPhone : !DeliveryEntries::IsPhone(text) ? kBadPhone : nullptr;
}

std::string CurrencyCashView::AccountForServer() const {
  if (!_isIPhone12) return Entry(_accountEMail2);
  return DeliveryEntries::ForOrder(Entry(_deliveryName), Entry(_deliveryAddress), Entry(_deliveryPhone));
}

void CurrencyCashView::FillFromStore() {
  const auto& prefs = platform::Prefs();
  // An input with no stored value keeps the text it has.
  for (const Field& field : Fields())
    if (platform::TextInput* input = field.input->Get(); input && prefs.HasKey(field.key))
      input->SetTextWithoutNotify(prefs.GetString(field.key));
}

void CurrencyCashView::StoreEntries() {
  auto& prefs = platform::Prefs();
  for (const Field& field : Fields()) prefs.SetString(field.key, Entry(*field.input));
}

// Goes on after a fault, so each bad entry is tinted, but tells just the first. Example: on a
// payout form with an empty e-mail and a malformed account, both backgrounds turn kMissing and the
// toast is kNoEmail.
bool CurrencyCashView::EntriesValid() {
  const char* first = nullptr;
  for (const Field& field : Fields()) {
    // The blanks a paste leaves at the ends are not part of an entry.
    if (platform::TextInput* input = field.input->Get())
      input->SetTextWithoutNotify(PayoutEntries::Trimmed(input->text));
    const char* fault = Fault(field);
    if (!fault) continue;
    Tint(*field.background, kMissing);
    if (!first) first = fault;
  }
  if (first) ToolUtil::TipsView::Instance()->OpenTipsView(first);
  return !first;
}

void CurrencyCashView::Whiten() const {
  for (const Field& field : Fields()) Tint(*field.background, platform::Color::White());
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
  // Clears the marks of the last try, since EntriesValid tints faulty fields but doesn't reset
  // corrected ones.
  Whiten();
  // Nothing is stored or sent until every entry reads as the form needs it.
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
  Whiten();
  Hide();
  if (!_jexItem) {
    Log("---SendReviewByItemFail---返现失败 no item");
    return;
  }
  // Currency and index are copied because the answer comes later, when the form may be set to
  // another item; the keys written then must belong to the item that was sent.
  const std::string T = _currencyType;
  const int index = _moneyIndex;
  const std::string first = Entry(_accountEMail1);
  const std::string second = AccountForServer();
  JexNS::JexApi::SendReviewByItem(
      first, second, *_jexItem,
      [this, T, index](const std::string&, int) {
        // A phone order has its own message, once its adverts complete it.
        if (T != kPhone)
          ToolUtil::TipsView::Instance()->OpenTipsView(T == "Amazon" ? kAmazonSent : kPaypalSent);
        MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
        // State and task are written before the three messages that follow, so a listener that
        // reads them finds the item paid out.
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
        // A failure changes no stored state here, so the item can be submitted again.
        Log("---SendReviewByItemFail---返现失败 code:" + std::to_string(code) + " " + message);
      },
      Life());
}

void CurrencyCashView::OnClickRedeemBtn3() {
  FillFromStore();
  Hide();
}

// Typed text isn't stored on closing; the next opening puts back the stored entries where there
// are any.
void CurrencyCashView::OnClickCloseBtn() {
  CashOutSounds::Click();
  CashOutPop::Out(
      _all.Get(), [this] { Hide(); }, Life());
}

}  // namespace Velnora
