/*
 * Runs an item's order queue, a fixed time in which adverts are counted towards a target. The
 * start time and the count are stored under the item's own keys, so AddOrderAD can serve items
 * that are not on screen, while Init binds the panel to one item for Update to count down.
 * Reaching the target marks the task done; running out of time resets the item to open.
 */
#include "cashout/currency_order_request.h"

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/currency_count_down.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_mgr.h"
#include "util/tips/tips_view.h"

namespace Velnora {

std::optional<Util::DateTime> CurrencyOrderRequest::End(const std::string& T, int i) {
  auto start = CashOutDates::Read(CashOutItemKeys(T, i).OrderTime());
  if (!start) return std::nullopt;
  return *start + kSecondTask;
}

// Repeated calls change nothing once a readable start and a count exist, so reopening the panel
// neither extends the queue nor loses adverts.
void CurrencyOrderRequest::Start(const std::string& T, int i) {
  const CashOutItemKeys keys(T, i);
  auto& prefs = platform::Prefs();
  // A start that does not read as a date starts again now.
  if (!CashOutDates::Read(keys.OrderTime())) CashOutDates::Write(keys.OrderTime(), CashOutDates::Now());
  if (!prefs.HasKey(keys.OrderAdCount())) prefs.SetInt(keys.OrderAdCount(), 0);
}

bool CurrencyOrderRequest::Init(const std::string& T, int i) {
  _currencyType = T;
  _moneyIndex = i;
  Start(T, i);
  const auto end = End(T, i);
  if (end && *end > CashOutDates::Now()) {
    _isOrderTime = true;
    _orderLastTime = *end;
    ShowCount(platform::Prefs().GetInt(CashOutItemKeys(T, i).OrderAdCount(), 0));
    return true;
  }
  node()->SetActive(false);
  _isOrderTime = false;
  CashOutItemKeys(T, i).ResetToOpen();
  return false;
}

void CurrencyOrderRequest::AddOrderAD(const std::string& T, int i) {
  const CashOutItemKeys keys(T, i);
  auto& prefs = platform::Prefs();
  if (!prefs.HasKey(keys.OrderAdCount()) || !prefs.HasKey(keys.OrderTime())) return;
  const auto end = End(T, i);
  // Tested before counting, so an advert that arrives at the end time or later resets the item and
  // is not added.
  if (!end || *end <= CashOutDates::Now()) {
    keys.ResetToOpen();
    return;
  }
  const int count = prefs.GetInt(keys.OrderAdCount(), 0) + 1;
  prefs.SetInt(keys.OrderAdCount(), count);
  if (Shows(T, i)) ShowCount(count);
  // The running check keeps a task that has moved on from being set back: the 50th advert marks it
  // done, and a 51st leaves a paid-out item alone.
  if (count >= kAdTarget && keys.TaskText() == CashOutItemKeys::kOrderRunning)
    keys.SetTask(CashOutItemKeys::kOrderDone);
}

void CurrencyOrderRequest::ShowCount(int count) {
  if (auto* label = _adText.Get()) label->text = std::to_string(count) + "/" + std::to_string(kAdTarget);
  // The text takes its target from kAdTarget and the bar from _adTarget; they must agree for both
  // to show the same progress.
  if (auto* bar = _adBar.Get()) platform::Tweens::Fill(bar, static_cast<float>(count) / _adTarget, 0.5f);
}

void CurrencyOrderRequest::Update(float) {
  if (!_isOrderTime) return;
  const CashOutItemKeys keys(_currencyType, _moneyIndex);
  if (keys.TaskText() != CashOutItemKeys::kOrderRunning) {  // done, or reset elsewhere
    _isOrderTime = false;
    return;
  }
  const auto now = CashOutDates::Now();
  if (_orderLastTime > now) {
    if (auto* label = _orderText.Get())
      label->text = ToolUtil::LanguageMgr::Instance()->GetValueToKey(
          kQueueText, "<color=#B2842F>" + CashOutDates::SpanText(_orderLastTime - now) + "</color>");
    return;
  }
  _isOrderTime = false;
  keys.ResetToOpen();
  if (platform::Node* panel = _panel.Get()) panel->SetActive(false);
  ToolUtil::TipsView::Instance()->OpenTipsView(CurrencyCountDown::kNotYet);
}

}  // namespace Velnora
