#include "cashout/currency_count_down.h"

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_show_ad_keys.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "util/tips/tips_view.h"

namespace Velnora {
namespace {

bool ServerTimeKnown() {
  const CashOutManger* manager = CashOutManger::instance.Get();
  return manager && manager->getTimestampNetwork() > 0;
}

std::optional<Util::DateTime> TaskStart(const CashOutItemKeys& keys, const std::string& text) {
  if (!CashOutItemKeys::IsDate(text)) return std::nullopt;
  return CashOutDates::Parse(keys.Task(), text);
}

}  // namespace

std::string CurrencyCountDown::EnsureStamp(const std::string& s) {
  const CashOutItemKeys keys(s);
  const std::string text = keys.TaskText();
  // A stored start that does not read as a date counts as no start.
  const bool unreadable = CashOutItemKeys::IsDate(text) && !TaskStart(keys, text);
  if ((!keys.HasTask() || unreadable) && ServerTimeKnown()) SetStamp(s);
  return keys.TaskText();
}

std::string CurrencyCountDown::InitStamp(const std::string& s) {
  _stampIndex = s;
  const CashOutItemKeys keys(s);
  _shownTask = EnsureStamp(s);
  if (auto start = TaskStart(keys, _shownTask)) {
    orgTime = *start + kFirstTask;
    // The time left shows at once; it counts down once the server time is known.
    ShowTimeLeft();
  } else if (auto* label = _nowTime.Get()) {
    label->text.clear();
  }
  return _shownTask;
}

void CurrencyCountDown::SetStamp(const std::string& s) {
  const CashOutItemKeys keys(s);
  const std::string old = keys.TaskText();
  const std::string now = CashOutDates::NowText();
  platform::Prefs().SetString(keys.Task(), now);
  CashShowADKeys::Stamp(old, now);
}

bool CurrencyCountDown::SetTime(const std::string& s) {
  const CashOutItemKeys keys(s);
  auto start = TaskStart(keys, keys.TaskText());
  // A task lasts exactly 12 hours: it is over at the second it ends, as the countdown shows.
  return start && CashOutDates::Now() >= *start + kFirstTask;
}

void CurrencyCountDown::ShowTimeLeft() {
  if (auto* label = _nowTime.Get()) label->text = CashOutDates::SpanText(orgTime - CashOutDates::Now());
}

void CurrencyCountDown::Update(float) {
  if (_stampIndex.empty() || !ServerTimeKnown()) return;
  const CashOutItemKeys keys(_stampIndex);
  const std::string task = keys.TaskText();
  if (task != _shownTask || !CashOutItemKeys::IsDate(task)) return;  // the shown task has moved on
  if (CashOutDates::Now() < orgTime) {
    ShowTimeLeft();
    return;
  }
  if (auto* label = _nowTime.Get()) label->text = "00h00m00s";
  keys.ResetToOpen();
  _shownTask.clear();
  if (platform::Node* panel = _panel.Get()) panel->SetActive(false);
  ToolUtil::TipsView::Instance()->OpenTipsView(kNotYet);
}

}  // namespace Velnora
