/*
 * Takes one redeem item, named by currency and index, through its stages and shows the matching
 * panel. SetCurrencyMoney opens an item: by its stored state and task it shows the order queue,
 * asks for accounts, sends the request or shows the first task, where watched adverts count.
 * SetCurrencyMoney2 moves a requested item on from first task to queue to paid out, on screen or
 * not. The stage is kept in CashOutItemKeys, and changes are announced by message.
 * SetCurrencyMoney1 is a separate path that draws a bar per condition.
 */
#include "cashout/currency_condition_view.h"

#include <algorithm>

#include "cashout/cash_out_ads.h"
#include "cashout/cash_out_button.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "cashout/cash_show_ad_keys.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "cashout/currency_progressbar.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"
#include "util/wait_to_do_something.h"

namespace Velnora {
namespace {

using ToolUtil::MessageCenter;
constexpr const char* kAdvertCondition = "show_ad_number";
constexpr const char* kAdLabel = "Watch * videos to apply directly without waiting";

void Log(const std::string& text) { LogUtility::instance.Log(CurrencyConditionView::TAG + text); }
void Toast(const char* key) { ToolUtil::TipsView::Instance()->OpenTipsView(key); }

}  // namespace

void CurrencyConditionView::Start() {
  CashOutButton::Bind(
      _redeemBtn, [this] { OnClickRedeemBtn(); }, Life());
  CashOutButton::Bind(
      _closeBtn, [this] { OnClickCloseBtn(); }, Life());
  CashOutButton::Bind(
      _adBtn, [this] { OnClickAdBtn(); }, Life());
  // An item may have been set before Start ran; a label already filled keeps its count.
  if (_lookADText && _lookADText->text.empty()) ShowAdvertsLeft(CurrencyOrderRequest::kAdTarget);
}

void CurrencyConditionView::ShowAdvertsLeft(int left) {
  // A count past the target is shown as 0: with a target of 10 and 12 adverts counted, left is -2.
  if (auto* label = _lookADText.Get())
    label->text = ToolUtil::LanguageMgr::Instance()->GetValueToKey(
        kAdLabel, "<color=#F0A53D>" + std::to_string(std::max(left, 0)) + "</color>");
}

void CurrencyConditionView::ShowQueueAdvertsLeft(const std::string& T, int i) {
  ShowAdvertsLeft(CurrencyOrderRequest::kAdTarget -
                  platform::Prefs().GetInt(CashOutItemKeys(T, i).OrderAdCount(), 0));
}

void CurrencyConditionView::OnEnable() { CashOutPop::In(_viewbox.Get(), 0.7f, 0.3f); }

bool CurrencyConditionView::Shows(const std::string& T, int i) const {
  // The panel can be hidden or set to another item while a request is out, so all three parts have
  // to match.
  return node()->ActiveInHierarchy() && T == _shownType && i == _shownIndex;
}

void CurrencyConditionView::Hide() { node()->SetActive(false); }

void CurrencyConditionView::ShowCountDown(bool visible) {
  if (auto* countDown = _currencyCountDown.Get()) countDown->node()->SetActive(visible);
}

void CurrencyConditionView::ShowOrderRequest(bool visible) {
  if (auto* order = _orderRequest.Get()) order->node()->SetActive(visible);
}

void CurrencyConditionView::ShowBar(bool visible) {
  if (auto* bar = _progressbar.Get()) bar->node()->SetActive(visible);
}

void CurrencyConditionView::InitCurrencyCountDown() { ShowCountDown(false); }

void CurrencyConditionView::ShowPrice(const JexNS::JexItem& item) {
  if (auto* price = _currencyMoney.Get())
    price->text = "$" + CashOutInstance::Instance().ShowCashText(item.value, 0);
}

// Removes the bars copied by SetCurrencyMoney1 and keeps child 0, so the template has to be its
// parent's first child. Going from the end keeps the remaining indexes valid: of 3 children it
// removes 2, then 1.
void CurrencyConditionView::DesProgressbar() {
  CurrencyProgressbar* bar = _progressbar.Get();
  if (!bar) return;
  platform::Node* parent = bar->node()->Parent();
  if (!parent) return;
  for (size_t k = parent->ChildCount(); k > 1; --k) platform::Node::Destroy(parent->Child(k - 1));
  parent->localPosition = {0, 0, 0};
}

// Gives true when the first task was reached, whether it is still running or was just completed.
// The queue, a refusal, missing accounts and a newly sent request all give false.
bool CurrencyConditionView::SetCurrencyMoney(const std::string& T, int i) {
  _isOnCilck = true;
  _shownType = T;
  _shownIndex = i;
  const auto item = JexNS::JexApi::GetJexItemByIndex(T, i);
  if (!item) {
    Log("no item " + T + std::to_string(i));
    Hide();
    return false;
  }
  ShowPrice(*item);
  ShowBar(false);
  const CashOutItemKeys keys(T, i);
  if (keys.TaskText() == CashOutItemKeys::kOrderRunning) {
    if (auto* order = _orderRequest.Get(); order && order->Init(T, i)) {
      ShowOrderRequest(true);
      ShowCountDown(false);
      ShowQueueAdvertsLeft(T, i);
      return false;
    }
    // The queue's 3 days are over: the item is open again.
  } else {
    ShowOrderRequest(false);
  }
  // Read after the queue's Init, because a finished queue puts the item back to open. It then
  // needs the balance and a new request again.
  const bool requested = keys.StateValue() == CashOutItemKeys::kRequested;
  // A balance equal to the price passes: 10 against 10 goes on, 9 is refused. A requested item
  // skips this, as its request was accepted already.
  if (!requested && JexNS::JexApi::GetCash(T) < item->value) {
    Toast(CurrencyCountDown::kNotYet);
    Hide();
    return false;
  }
  // Without stored accounts there is nothing to send, so the same message as from the redeem
  // button goes out and this view closes.
  if (!CashOutItemKeys::HasAccounts(T)) {
    MessageCenter::DispatchMessage(CashOutInfo::OnClickRedeemBtn);
    Hide();
    return false;
  }
  if (!requested) {
    ShowCountDown(false);
    DesProgressbar();
    OnCurrencyMoney(T, i, *item);
    return false;
  }
  return ShowFirstTask(T, i, *item);
}

bool CurrencyConditionView::ShowFirstTask(const std::string& T, int i, const JexNS::JexItem& item) {
  ShowCountDown(true);
  // The stamp comes first because it names the counter that AdvertTargetMet reads. Without a
  // countdown panel it is still ensured.
  const std::string stamp = _currencyCountDown ? _currencyCountDown->InitStamp(T + std::to_string(i))
                                               : CurrencyCountDown::EnsureStamp(T + std::to_string(i));
  DesProgressbar();
  if (!AdvertTargetMet(item, stamp, true)) {
    _isOnCilck = false;
    return true;
  }
  ShowCountDown(false);
  PaidOut(T, i);
  Hide();
  Log(T + std::to_string(i) + "返现条件满足");
  return true;
}

// Compares the adverts counted since the stamp with the item's advert conditions. Example: 7
// counted against 20 leaves 13, and off screen the result is false. With several such conditions
// the last one decides; with none the result is false and the item doesn't advance. For an item
// not on screen, showBars is false and the panel is left alone.
bool CurrencyConditionView::AdvertTargetMet(const JexNS::JexItem& item, const std::string& stamp,
                                            bool showBars) {
  const int count = CashShowADKeys::Count(stamp);
  std::optional<bool> lastMet;
  for (const auto& condition : item.conditions) {
    if (condition.name != kAdvertCondition) continue;
    CurrencyProgressbar* bar = _progressbar.Get();
    if (showBars) {
      ShowBar(true);
      ShowAdvertsLeft(condition.value - count);
    }
    lastMet = showBars && bar ? bar->SetShowAdNumber(count, condition.value) : count >= condition.value;
  }
  return lastMet.value_or(false);
}

void CurrencyConditionView::PaidOut(const std::string& T, int i) {
  const CashOutItemKeys keys(T, i);
  // Both keys are written before the messages, so a listener that rereads the item finds it paid
  // out.
  keys.SetState(CashOutItemKeys::kRedeemed);
  keys.SetTask(CashOutItemKeys::kPaidOut);
  MessageCenter::DispatchMessage(CashOutInfo::SendReviewByItem);
  MessageCenter::DispatchMessage(CashOutInfo::CloseCurrency);
  MessageCenter::DispatchMessage(CashOutInfo::IsCurrencyBtnOnClick);
}

void CurrencyConditionView::OnCurrencyMoney(const std::string& T, int i, const JexNS::JexItem& item) {
  const std::string stamp = T + std::to_string(i);
  // Allows one open request per item, so a second tap before the answer sends nothing. Both
  // callbacks erase the stamp; if one didn't, this view could not request the item again.
  if (!_requesting.insert(stamp).second) {
    Log(stamp + " request already sent, waiting for its answer");
    return;
  }
  const auto& prefs = platform::Prefs();
  JexNS::JexApi::SendReviewByItem(
      prefs.GetString(CashOutItemKeys::Account1Key(T)), prefs.GetString(CashOutItemKeys::Account2Key(T)),
      item,
      [this, T, i, item, stamp](const std::string&, int) {
        _requesting.erase(stamp);
        MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
        _myCash = JexNS::JexApi::GetCash(T);
        if (auto* label = _myCashText.Get())
          label->text = CashOutInstance::Instance().ShowCashText(_myCash, 2);
        const CashOutItemKeys keys(T, i);
        // Stored whether or not the item is still on screen. Both branches below ensure the stamp
        // too, so the first task starts now and not when the item is next opened.
        keys.SetState(CashOutItemKeys::kRequested);
        if (Shows(T, i))
          ShowFirstTask(T, i, item);
        else
          CurrencyCountDown::EnsureStamp(stamp);
      },
      [this, T, stamp](int64_t code, const std::string& message) {
        _requesting.erase(stamp);
        Log("---SendReviewByItemFail---返现失败 " + stamp + " code:" + std::to_string(code) + " " + message);
        // The order matters: a failed save and a review still waiting are told ahead of a low
        // balance, and other failures get the general toast.
        if (code == JexNS::JexBase::CODE_NOT_SAVED)
          Toast(kCannotSave);
        else if (JexNS::JexApi::IsReviewWaiting(T))
          Toast(kWaiting);
        else if (code == JexNS::JexBase::CODE_LOW_BALANCE)
          Toast(CurrencyCountDown::kNotYet);
        else
          Toast(kRequestFailed);
        Hide();
      },
      Life());
}

void CurrencyConditionView::SetCurrencyMoney2(const std::string& T, int i) {
  const CashOutItemKeys keys(T, i);
  if (keys.StateValue() != CashOutItemKeys::kRequested) return;
  const std::string task = keys.TaskText();
  if (task == CashOutItemKeys::kOrderRunning) return;
  // Tested before the advert count: once SetTime reports true for a dated task, the item goes back
  // to open even if its adverts are complete.
  if (CashOutItemKeys::IsDate(task) && CurrencyCountDown::SetTime(keys.Stamp())) {
    keys.ResetToOpen();
    return;
  }
  const bool shown = Shows(T, i);
  if (task == CashOutItemKeys::kOrderDone) {
    if (shown) ShowCountDown(false);
    keys.SetTask(CashOutItemKeys::kPaidOut);
    MessageCenter::DispatchMessage(CashOutInfo::CloseCurrency);
    MessageCenter::DispatchMessage(CashOutInfo::SendReviewByItem);
    keys.SetState(CashOutItemKeys::kRedeemed);
    // Goes out 0.1 s later, after the redeemed state is stored. The function captures nothing, so
    // it doesn't need this view to exist by then.
    ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
        0.1f, [] { MessageCenter::DispatchMessage(CashOutInfo::IsCurrencyBtnOnClick); });
    return;
  }
  const auto item = JexNS::JexApi::GetJexItemByIndex(T, i);
  if (!item) return;
  const std::string stamp = shown && _currencyCountDown ? _currencyCountDown->InitStamp(keys.Stamp())
                                                        : CurrencyCountDown::EnsureStamp(keys.Stamp());
  if (shown) ShowPrice(*item);
  if (!AdvertTargetMet(*item, stamp, shown)) return;
  // From here SetCurrencyMoney takes the item to the queue. The queue starts with or without the
  // panel: through Init when the item is shown, else through the static Start.
  keys.SetTask(CashOutItemKeys::kOrderRunning);
  auto* order = _orderRequest.Get();
  if (shown && order) {
    ShowCountDown(false);
    ShowBar(false);
    ShowOrderRequest(true);
    order->Init(T, i);
    ShowQueueAdvertsLeft(T, i);
  } else {
    CurrencyOrderRequest::Start(T, i);
  }
}

void CurrencyConditionView::AddOrderAD(const std::string& T, int i) {
  // Comes before the label, which is filled from the stored count.
  if (auto* order = _orderRequest.Get()) order->AddOrderAD(T, i);
  if (Shows(T, i)) ShowQueueAdvertsLeft(T, i);
}

void CurrencyConditionView::SetCurrencyMoney1(const std::string& T, int i) {
  _isOnCilck = true;
  // Without this, the new bars would be added to those of the item shown before.
  DesProgressbar();
  const auto item = JexNS::JexApi::GetJexItemByIndex(T, i);
  CurrencyProgressbar* bar = _progressbar.Get();
  if (!item || !bar) {
    Log("no item or bar for " + T + std::to_string(i));
    return;
  }
  platform::Node* templ = bar->node();
  if (_IPhoneBool) {
    templ->SetActive(false);
  } else {
    ShowPrice(*item);
    _isOnCilck = bar->SetCurrencyMoney(T, item->value);
  }
  // Leaves room for one row per condition plus the template's own: with 2 conditions the button
  // sits three times kRedeemRow down.
  if (platform::Node* redeem = _redeemBtn.Get())
    redeem->localPosition = {0, -kRedeemRow * static_cast<float>(item->conditions.size() + 1), 0};
  int k = 0;
  for (const auto& condition : item->conditions) {
    ++k;
    platform::Node* copy = platform::Node::Instantiate(templ, templ->Parent());
    // The template is switched off in phone mode, so the copy is switched on explicitly. The first
    // copy sits one spacing below the template, the second two.
    copy->SetActive(true);
    copy->localPosition = {templ->localPosition.x, templ->localPosition.y - kBarSpacing * k,
                           templ->localPosition.z};
    auto* row = copy->GetComponent<CurrencyProgressbar>();
    bool met = true;
    if (condition.name == "active_day")
      met = row->SetActiveDay(condition.value);
    else if (condition.name == kAdvertCondition)
      met = row->SetShowAdNumber(condition.value);
    else if (condition.name == "cp_level")
      met = row->SetLevel(condition.value);
    // One unmet condition is enough to block the button, while a condition with a name not listed
    // above counts as met.
    if (!met) _isOnCilck = false;
  }
}

void CurrencyConditionView::OnClickRedeemBtn() {
  CashOutSounds::Click();
  if (_isOnCilck)
    MessageCenter::DispatchMessage(CashOutInfo::OnClickRedeemBtn);
  else
    Toast(CurrencyCountDown::kNotYet);
}

void CurrencyConditionView::OnClickCloseBtn() {
  CashOutSounds::Click();
  // In phone mode the parent is closed along with this view; if there is no parent, the view
  // closes itself.
  platform::Node* target = _IPhoneBool && node()->Parent() ? node()->Parent() : node();
  CashOutPop::Out(
      _viewbox.Get(), [target] { target->SetActive(false); }, Life());
}

void CurrencyConditionView::OnClickAdBtn() {
  CashOutSounds::Click();
  // What a watched advert counts is done by the advert facade's bookkeeping.
  CashOutAds::ShowRewardAd(
      "CurrencyConditionView", "RefreshAdvertising", [] {}, [] { Toast(kSkipped); },
      [] { Toast(kNoAdvert); });
}

}  // namespace Velnora
