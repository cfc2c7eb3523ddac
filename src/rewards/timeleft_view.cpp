/*
 * Runs the countdown of the cash-out waiting period and decides whether the cash screen may open.
 * SaveStamp fixes the end time `orgTime`, which GetIsTime and Update compare with the manager's
 * network time, so the device clock plays no part here. GetIsEnable is the other way through,
 * comparing the balance with the first cash item that Load fetches. Until SaveStamp has run with a
 * manager, the time check fails and the countdown text stays as it is.
 */
#include "rewards/timeleft_view.h"

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_currency.h"
#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"

namespace Velnora {
namespace {

void Log(const std::string& text) { LogUtility::instance.Log(std::string(TimeleftView::TAG) + " " + text); }

std::string Fixed2(float value) {
  char buffer[48];
  // The largest float has 39 digits before the point; with sign, point, decimals and terminator
  // that makes 44 bytes, so 48 hold any value.
  std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
  return buffer;
}

}  // namespace

void TimeleftView::SaveStamp(CashOutManger* manager) {
  if (!_cashOutManger && manager) _cashOutManger = manager;
  std::optional<Util::DateTime> start;
  auto& prefs = platform::Prefs();
  // An absent or empty stamp, or one that Read gives no date for, leads to a new stamp below, and
  // the wait then runs from that moment.
  if (prefs.HasKey(kStampKey) && !prefs.GetString(kStampKey).empty()) start = CashOutDates::Read(kStampKey);
  if (!start) {
    // A positive timestamp also proves that the manager exists, so the next line may use it.
    // Without server time nothing is stored and a later call tries again.
    if (ServerTimestamp() <= 0) return;
    start = _cashOutManger->getDataTimeNetwork();
    CashOutDates::Write(kStampKey, *start);
    Log("waiting period starts " + Util::DateTimeUtil::Format(*start));
  }
  // Derived anew on each call from the stored start: stamped Monday 08:00, the wait ends Thursday
  // 08:00.
  orgTime = *start + kWaiting;
}

int64_t TimeleftView::ServerTimestamp() const {
  const CashOutManger* manager = _cashOutManger.Get();
  return manager ? manager->getTimestampNetwork() : 0;
}

bool TimeleftView::GetIsEnable() {
  _myCash = JexNS::JexApi::GetCash(CashOutCurrency::Currency_PayPal);
  // Without the first tier yet it is loaded first, so the answer is right at once.
  if (_money <= 0 && !Load()) return false;
  // The test above zero matters when the first item is worth 0, as an empty balance would
  // otherwise cover it.
  return _myCash > 0 && _myCash >= _money;
}

bool TimeleftView::GetIsTime() const {
  if (ServerTimestamp() <= 0 || !orgTime) return false;
  // The exact end counts as over, in step with Update, which shows zero from that moment.
  return _cashOutManger->getDataTimeNetwork() >= *orgTime;
}

bool TimeleftView::Load() {
  _jexitemList =
      JexNS::JexApi::GetAllItems(CashOutCurrency::Currency_PayPal).value_or(std::vector<JexNS::JexItem>{});
  if (_jexitemList.empty()) {
    Log("no cash item in the redeem configuration: no first tier to wait for");
    return false;
  }
  // First in list order; the values are not compared to find the smallest.
  _money = _jexitemList.front().value;
  auto* language = ToolUtil::LanguageMgr::Instance();
  if (auto* text = _moneyText.Get())
    text->text = language->GetValueToKey("Collect $* to redeem immdeiately without waiting",
                                         CashOutInstance::GeneralFormat(_money));
  if (auto* text = _myCashText.Get()) text->text = language->GetValueToKey("$") + Fixed2(_myCash);
  return true;
}

void TimeleftView::Awake() {
  CashOutButton::Bind(
      _exchangeBtn, [this] { OnClickExchange(); }, Life());
  CashOutButton::Bind(
      _closeBtn, [this] { OnClickClose(); }, Life());
}

void TimeleftView::OnEnable() {
  // Read before Load, which writes this balance into its text.
  _myCash = JexNS::JexApi::GetCash(CashOutCurrency::Currency_PayPal);
  if (!Load()) {
    node()->SetActive(false);
    return;
  }
  _isEnable = true;
  if (platform::Node* all = _all.Get()) {
    // Stops a slide left from an earlier showing before the panel is put back at the left; closing
    // leaves it at the right, at 1500.
    platform::Tweens::Kill(all, false);
    all->localPosition = {-1500, 0, 0};
    platform::Tweens::LocalMoveX(all, 0, 0.4f);
  }
  if (platform::Node* close = _closeBtn.Get()) {
    // The closing shrink takes 0.5 s but the screen hides after 0.3 s, so that tween may still be
    // unfinished here.
    platform::Tweens::Kill(close, false);
    close->localScale = {0, 0, 0};
    platform::Tweens::Scale(close, 1.0f, 0.3f)->SetEase(platform::Ease::OutBack);
  }
  // Fills in the countdown at once; it has to follow `_isEnable = true`, or Update would return
  // early.
  Update(0);
}

void TimeleftView::OnDisable() { _isEnable = false; }

void TimeleftView::Update(float) {
  if (!_isEnable || ServerTimestamp() <= 0 || !orgTime) return;
  const Util::DateTime now = _cashOutManger->getDataTimeNetwork();
  platform::Text* text = _nowTime.Get();
  if (now < *orgTime) {
    _valueDateTime = *orgTime - now;
    if (text) text->text = CashOutDates::SpanText(_valueDateTime);
  } else {
    _valueDateTime = std::chrono::milliseconds(0);
    if (text) text->text = "00h00m00s";
  }
}

void TimeleftView::OnClickExchange() {
  CashOutSounds::Click();
  // The balance is read afresh on each press, so cash earned while the screen is open counts.
  if (GetIsEnable() || GetIsTime()) {
    node()->SetActive(false);
    ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
    return;
  }
  ToolUtil::TipsView::Instance()->OpenTipsView(kNotYet);
}

void TimeleftView::OnClickClose() {
  CashOutSounds::Click();
  if (platform::Node* close = _closeBtn.Get())
    platform::Tweens::Scale(close, 0.0f, 0.5f)->SetEase(platform::Ease::InBack);
  platform::Node* all = _all.Get();
  // Hiding normally waits for the panel's slide to complete; without a panel it has to happen
  // here.
  if (!all) {
    node()->SetActive(false);
    return;
  }
  platform::Tweens::LocalMoveX(all, 1500, 0.3f)
      ->SetEase(platform::Ease::InBack)
      ->OnComplete([this] { node()->SetActive(false); }, Life());
}

}  // namespace Velnora
