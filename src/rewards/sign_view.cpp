/*
 * Shows the seven-day sign-in streak and the online-time row, and sends their claims to the reward
 * receipt. The day count and last claim time in the preferences decide what ShowDays draws; a tick
 * every tenth of a second advances the online targets and the countdown to the next day. A claim
 * comes back in two steps: a static record function writes the progress with the credit, then a
 * finish callback updates the screen if it still exists. The online row compares two running
 * numbers, _targetMins for the time reached and _amIndex for the rewards taken, and both must
 * restart together after the fourth reward.
 */
#include "rewards/sign_view.h"

#include <string>
#include <vector>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_ledger.h"
#include "rewards/online_often.h"
#include "rewards/recvie_view.h"
#include "rewards/reward_ads.h"
#include "rewards/reward_tips.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"
#include "util/wait_to_do_something.h"

namespace Velnora {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Tint of claimed days; OpenDay puts white back when a day becomes claimable.
constexpr platform::Color kGrey{198 / 255.0f, 198 / 255.0f, 198 / 255.0f, 1};
constexpr platform::Color kSpent{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
constexpr double kTickSeconds = 0.1;
constexpr const char* kSignCurrency = "PayPal";
// Also the filter by which ShowDayAmounts finds the daily credits in the ledger, so with another
// text the amounts of earlier claims would no longer be found.
constexpr const char* kSignEvent = "SignPP";
constexpr const char* kOnlineCurrency = "Amazon";
constexpr const char* kOnlineEvent = "OnlineAM";

void Log(const std::string& text) { LogUtility::instance.Log("<Velnora>  SignView " + text); }

// A reference that is unset or whose object is gone is skipped, so callers need no check of their
// own.
void SetVisible(const platform::WeakRef<platform::Button>& button, bool visible) {
  if (platform::Button* b = button.Get()) b->node()->SetActive(visible);
}

void SetVisible(const platform::NodeRef& node, bool visible) {
  if (platform::Node* n = node.Get()) n->SetActive(visible);
}

// Needs a non-null button, unlike SetVisible.
void Tint(platform::Button* button, platform::Color color) {
  for (auto* image : button->node()->GetComponentsInChildren<platform::Image>(true)) image->color = color;
}

void SetSprite(platform::Button* button, const platform::Sprite* sprite) {
  if (auto* image = button->node()->GetComponent<platform::Image>(); image && sprite) image->sprite = sprite;
}

// One receipt action that reaches the screen only while it exists.
template <class F>
std::function<void()> Bound(SignView* view, F f) {
  // The receipt holds this callback while it is open, so it keeps a weak reference; a plain
  // pointer could dangle if the screen were destroyed meanwhile.
  return [ref = platform::WeakRef<SignView>(view), f] {
    if (SignView* v = ref.Get()) f(v);
  };
}

}  // namespace

void SignView::Start() {
  _tick = platform::Engine::Instance().Every(
      kTickSeconds,
      [this] {
        OnlineStep();
        NextClaimStep();
      },
      platform::Clock::Game, Life());
  OnlineStep();
  // The value _targetMins must reach before the next online claim: 6 with none taken, 16 after
  // two. OnlineStep keeps _targetMins one step of 5 ahead of the time reached, so 10 minutes
  // online gives 15, enough for the second reward (11) but not the third (16).
  _amIndex = platform::Prefs().GetInt(kAMClaimIndexKey, 0) * 5 + 6;
  UITemplate::Start();
  if (auto* b = _claimBtn.Get()) b->AddListener([this] { OnClickClaim(); }, Life());
  if (auto* b = _claimADBtn.Get()) b->AddListener([this] { OnClickClaimAD(); }, Life());
  if (auto* b = _amClaimBtn.Get()) b->AddListener([this] { OnClickAMClaim(); }, Life());
  _targetMins = 5;
  _targetTime = minutes(5);
  _maxTime = minutes(20);
  // Comes after the targets: with _targetTime still zero, OnlineStep would take the first target
  // as reached at once.
  _isOrderTime = true;
}

Util::DateTime SignView::Today() const { return CashOutDates::Now() + std::chrono::days(Day); }

void SignView::OnEnable() {
  UITemplate::OnEnable();
  ShowDays();
  SetVisible(_signBtn, false);
}

// Redraws from the store alone, so it can run at each opening and again when the day changes. The
// buttons and marks are cleared first, then one of three cases sets them: next day, already
// claimed, or a new start.
void SignView::ShowDays() {
  auto& prefs = platform::Prefs();
  auto last = CashOutDates::Read(kDayKey);
  // Calendar days since the last claim: 1 means the streak goes on, more than 1 that a day was
  // missed. Without a stored claim the 0 means nothing, so each test below checks `last` too.
  const int d = last ? CashOutDates::CalendarDays(*last, Today()) : 0;
  if (prefs.GetInt(kDayIndexKey, 0) > kDays - 1 && last && d == 1) {
    // A full streak is followed by a new one on the next day.
    prefs.DeleteKey(kDayKey);
    // With `last` emptied as well, the code below takes the new-start case and opens day 1.
    prefs.SetInt(kDayIndexKey, 0);
    last.reset();
  }
  SetVisible(_claimBtn, true);
  SetVisible(_claimADBtn, true);
  for (auto& button : _signBtns)
    if (platform::Button* b = button.Get()) b->interactable = false;
  for (auto& lock : _locks) SetVisible(lock, false);
  _isClaimBtn = false;
  // The number of days claimed, which is also the zero-based position of the next one: 2 claimed
  // means day 3 at position 2.
  const int index = prefs.GetInt(kDayIndexKey, 0);
  if (last && d == 1) {
    MarkClaimedDays(index);
    OpenDay(index, index != kDays - 1);
  } else if (last && d <= 0) {
    // A negative difference, from a clock set back, lands here too, so it opens no second claim.
    MarkClaimedDays(index);
    SetVisible(_claimBtn, false);
    SetVisible(_claimADBtn, false);
    _isClaimBtn = true;
  } else {
    // No claim yet, or a missed day: the streak starts again at day 1.
    if (last) prefs.DeleteKey(kDayKey);
    prefs.SetInt(kDayIndexKey, 0);
    OpenDay(0, true);
  }
  // Today's decision, drawn once for its card and its claim's mark.
  const JexNS::CanShowResult today = _isClaimBtn ? JexNS::CanShowResult{}
                                                 : CashOutInstance::Instance().UpcomingDecision(kSignCurrency,
                                                                                                kSignEvent);
  // The count is read again because a missed day has just reset it to 0.
  ShowDayAmounts(prefs.GetInt(kDayIndexKey, 0), today);
  SetVisible(_claimAdMark, today.NeedsAdvert());
  MarkOnlineClaim();
  NextClaimStep();
}

// `claimed` is both the number of paid days to fill in and the position of today's card.
void SignView::ShowDayAmounts(int claimed, const JexNS::CanShowResult& today) {
  for (auto& label : _dayAmounts)
    if (platform::Text* text = label.Get()) text->text.clear();
  const std::string dollar = ToolUtil::LanguageMgr::Instance()->GetValueToKey("$");
  auto show = [&](int day, float amount) {
    if (day < 0 || day >= kDays || !(amount > 0)) return;
    if (platform::Text* text = _dayAmounts[static_cast<size_t>(day)].Get())
      text->text = dollar + CashOutInstance::Instance().ShowCashText(amount, RecvieView::kDecimals);
  };
  // A claimed day shows what its credit paid: the streak's days are the latest daily credits.
  std::vector<float> paid;
  for (const JexNS::LedgerEntry& entry : JexNS::JexLedger::Entries())
    if (entry.cause.event == kSignEvent && entry.amount > 0) paid.push_back(entry.amount);
  // Takes the ledger as oldest first and counts back from its end: with 10 daily credits and 3
  // days claimed, entries 7, 8 and 9 fill days 1 to 3. If the ledger holds fewer credits than
  // claimed days, the index goes negative and the earliest days stay blank.
  const int first = static_cast<int>(paid.size()) - claimed;
  for (int day = 0; day < claimed; ++day) {
    const int entry = first + day;
    if (entry >= 0) show(day, paid[static_cast<size_t>(entry)]);
  }
  // Today's shows what its claim will pay; later days are drawn when they come.
  if (today.canShow)
    show(claimed, CashOutInstance::Instance().ShownCash(today.value, RecvieView::kDecimals) *
                      static_cast<float>(today.Multiple()));
}

// Reads the claim button's own visibility, so it must run after that button is shown or hidden. No
// decision is asked for while the button is hidden.
void SignView::MarkOnlineClaim() {
  const platform::Button* claim = _amClaimBtn.Get();
  SetVisible(_amClaimAdMark,
             claim && claim->node()->ActiveSelf() &&
                 CashOutInstance::Instance().UpcomingDecision(kOnlineCurrency, kOnlineEvent).NeedsAdvert());
}

void SignView::NextClaimStep() {
  platform::Text* text = _nextClaimText.Get();
  if (text) text->node()->SetActive(_isClaimBtn);
  // While the screen is hidden nothing is redrawn here; OnEnable does it at the next opening.
  if (!_isClaimBtn || !node()->ActiveInHierarchy()) return;
  const auto last = CashOutDates::Read(kDayKey);
  if (!last) return;
  if (CashOutDates::CalendarDays(*last, Today()) > 0) {
    ShowDays();  // the next day came while the screen was open
    return;
  }
  // Days are compared on the clock plus Day, so the next one opens Day days earlier on the real
  // clock, and the countdown is shortened to match.
  const auto left = CashOutDates::NextDayStart(*last) + std::chrono::days(-Day) - CashOutDates::Now();
  if (text)
    text->text = ToolUtil::LanguageMgr::Instance()->GetValueToKey(
        kNextClaimKey, CashOutDates::SpanText(std::chrono::duration_cast<std::chrono::milliseconds>(left)));
}

void SignView::OnDisable() { SetVisible(_signBtn, true); }

void SignView::OnClickSignBtn() { node()->SetActive(true); }

// The entries of _locks serve as the marks on claimed days. Claimed buttons become interactable
// too, which does not allow a second claim since TodayClaimable looks only at the next day's
// button.
void SignView::MarkClaimedDays(int count) {
  for (int i = 0; i < count && i < kDays; ++i) {
    platform::Button* b = _signBtns[static_cast<size_t>(i)].Get();
    if (!b) continue;
    b->interactable = true;
    SetSprite(b, _signImgs[1]);
    SetVisible(_locks[static_cast<size_t>(i)], true);
    Tint(b, kGrey);
  }
}

void SignView::OpenDay(int index, bool withImage) {
  if (index < 0 || index >= kDays) return;
  platform::Button* b = _signBtns[static_cast<size_t>(index)].Get();
  if (!b) return;
  b->interactable = true;
  if (withImage) SetSprite(b, _signImgs[0]);
  Tint(b, platform::Color::White());
}

// After the seventh claim the count is 7, past the last button, so nothing is claimable until
// ShowDays starts a new streak.
bool SignView::TodayClaimable() const {
  const int index = platform::Prefs().GetInt(kDayIndexKey, 0);
  if (index < 0 || index >= kDays) return false;
  const platform::Button* b = _signBtns[static_cast<size_t>(index)].Get();
  return b && b->interactable;
}

void SignView::OnClickClaim() {
  if (!TodayClaimable()) return RewardTips::Toast(RewardTips::kNotYet);
  Claim(platform::Prefs().GetInt(kDayIndexKey, 0) + 1);
}

void SignView::OnClickClaimAD() {
  if (!TodayClaimable()) return RewardTips::Toast(RewardTips::kNotYet);
  // The day is read from the store once the advert has succeeded, not when the button was pressed.
  RewardAds::ShowRewardAd(
      "Sign", "SignClaimX3",
      Bound(this, [](SignView* v) { v->Claim(platform::Prefs().GetInt(kDayIndexKey, 0) + 1); }),
      [] { RewardTips::Toast(RewardTips::kSkipped); }, [] { RewardTips::Toast(RewardTips::kNoAdvert); },
      Life());
}

// `day` counts from 1 and becomes the stored count. The record captures only that number, so the
// streak is saved even if this screen has gone by the time of the credit.
void SignView::Claim(int day) {
  Log("claim day " + std::to_string(day));
  CashOutInstance::Instance().OpenRecvieView(kSignCurrency, kSignEvent,
                                             Bound(this, [day](SignView* v) { v->OnDayClaimed(day); }),
                                             nullptr, [day] { RecordDayClaimed(day); });
}

void SignView::RecordDayClaimed(int day) {
  // Count and time must change together: a new count with the old time would let ShowDays open the
  // following day too early.
  platform::Prefs().SetInt(kDayIndexKey, day);
  // The claim time is the clock's own, without the test offset.
  CashOutDates::Write(kDayKey, CashOutDates::Now());
}

// The store already holds this day, so only the screen is brought up to date, without a full
// ShowDays.
void SignView::OnDayClaimed(int day) {
  SetVisible(_claimBtn, false);
  SetVisible(_claimADBtn, false);
  _isClaimBtn = true;
  ShowDayAmounts(day, {});
  NextClaimStep();
  if (day >= 1 && day <= kDays) {
    if (platform::Button* b = _signBtns[static_cast<size_t>(day - 1)].Get()) {
      if (day != kDays) SetSprite(b, _signImgs[1]);
      Tint(b, kGrey);
    }
  }
  CashOutSounds::Click();
  // Stored with the credit; the mark shows it.
  const int k = day - 1;
  if (k >= 0 && k < kDays) {
    if (platform::Node* mark = _locks[static_cast<size_t>(k)].Get()) {
      mark->SetActive(true);
      mark->localScale = {1.3f, 1.3f, 1};
      platform::Tweens::Scale(mark, 1.0f, 0.3f)->SetEase(platform::Ease::OutBack);
    }
  }
}

// Moves on by at most one target per call. With 12 minutes already counted, the first two calls
// pass the 5 and 10 minute targets and the third shows 3m0s left to 15.
void SignView::OnlineStep() {
  if (!_isOrderTime) return;
  const Span online = _getOnlineOftenTime ? _getOnlineOftenTime() : Span{0};
  _orderTime = _targetTime - online;
  if (_orderTime > Span{0}) {
    const long long left = std::chrono::duration_cast<seconds>(_orderTime).count();
    if (auto* text = _orderText.Get())
      text->text = std::to_string(left / 60 % 60) + "m" + std::to_string(left % 60) + "s";
    if (auto* bar = _barImg.Get())
      bar->fillAmount = static_cast<float>(online.count()) /
                        static_cast<float>(_maxTime.count() > 0 ? _maxTime.count() : 1);
    return;
  }
  _isOrderTime = false;
  SetVisible(_amClaimBtn, true);
  MarkOnlineClaim();
  // Reached at the 25 minute target, after all four rewards have opened. _isOrderTime stays false
  // here, so the row stands still until OnOnlineClaimed restarts it.
  if (_targetMins > 24) {
    if (auto* bar = _barImg.Get()) bar->fillAmount = 1.0f;
    if (auto* text = _orderText.Get()) text->text.clear();
    SetVisible(_onlineOften, false);
    return;
  }
  _targetMins += 5;
  // Position of the reward just opened: at 5 minutes _targetMins is now 10, giving 0; at 20
  // minutes it is 25, giving 3. Rewards already claimed in this cycle do not pulse again when the
  // targets are passed after a restart.
  const int icon = _targetMins / 5 - 2;
  if (icon >= platform::Prefs().GetInt(kAMClaimIndexKey, 0)) Pulse(icon);
  _targetTime = minutes(_targetMins);
  _isOrderTime = true;
}

void SignView::Pulse(int icon) {
  if (icon < 0 || icon >= kOnlineRewards) return;
  platform::Node* node = _amImg[static_cast<size_t>(icon)].Get();
  if (!node) return;
  for (auto* image : node->GetComponentsInChildren<platform::Image>(true))
    image->color = platform::Color::White();
  // The old tween is stopped before the scale is reset, so pulses do not pile up. The new one
  // loops without end until OnOnlineClaimed kills it.
  platform::Tweens::Kill(node);
  node->localScale = {1, 1, 1};
  platform::Tweens::Scale(node, 1.1f, 0.3f)->SetLoops(-1, platform::LoopType::Yoyo);
}

void SignView::OnClickAMClaim() {
  // A press before the next reward is due does nothing.
  if (_targetMins < _amIndex) return;
  // The record runs even when the screen has gone; it then gets a null view and only the stored
  // values change.
  CashOutInstance::Instance().OpenRecvieView(
      kOnlineCurrency, kOnlineEvent, Bound(this, [](SignView* v) { v->OnOnlineClaimed(); }), nullptr,
      [ref = platform::WeakRef<SignView>(this)] { RecordOnlineClaimed(ref.Get()); });
}

void SignView::RecordOnlineClaimed(SignView* view) {
  auto& prefs = platform::Prefs();
  const int claimed = prefs.GetInt(kAMClaimIndexKey, 0) + 1;
  if (claimed < kOnlineRewards) {
    prefs.SetInt(kAMClaimIndexKey, claimed);
    return;
  }
  // The fourth reward of the cycle: the online time starts again from zero.
  prefs.SetInt(kAMClaimIndexKey, 0);
  OnlineOften::ForgetStored();
  // The running counter must drop to zero as well, or its old time would pass the new cycle's
  // targets straight away.
  if (view && view->_desInfo) view->_desInfo();
}

void SignView::OnOnlineClaimed() {
  // Uses _amIndex before it moves on: 6 gives icon 0, 21 gives icon 3.
  const int icon = (_amIndex - 1) / 5 - 1;
  if (icon >= 0 && icon < kOnlineRewards) {
    if (platform::Node* node = _amImg[static_cast<size_t>(icon)].Get()) {
      platform::Tweens::Kill(node);
      platform::Tweens::Scale(node, 1.0f, 0.3f);
      for (auto* image : node->GetComponentsInChildren<platform::Image>(true)) image->color = kSpent;
    }
  }
  _amIndex += 5;
  // Stays visible when more than one reward is waiting: at 15 minutes _targetMins is 20, so after
  // the first claim (11) the second can follow.
  if (_targetMins < _amIndex) SetVisible(_amClaimBtn, false);
  MarkOnlineClaim();
  // The first three claims lead to 11, 16 and 21 and stop here; the fourth leads to 26 and
  // restarts the cycle.
  if (_amIndex < 25) return;
  // The fourth reward of the cycle (stored and reset with its credit).
  _amIndex = 6;
  _targetMins = 5;
  _targetTime = minutes(5);
  SetVisible(_onlineOften, true);
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      1.0f, [this] { _isOrderTime = true; }, Life());
}

}  // namespace Velnora
