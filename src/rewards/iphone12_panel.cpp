/*
 * Runs the phone-piece reward screen: sign-in steps, level tasks, a spin, the piece progress and
 * the countdown of a placed order. Piece rewards pass through InitIphone12Ad, which asks JexApi
 * whether the event pays, keeps the answer along with a completion in `_del`, and shows the popup
 * or credits at once. TakeReward credits the pieces and the completion records what they were for;
 * turning the popup down clears `_del`, so the completion does not run. EndPopup closes either
 * path by running `_afterPopup`. Progress lives in the preference store, and Update only drives
 * the two countdowns.
 */
#include "rewards/iphone12_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_sounds.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "rewards/lucky_spin.h"
#include "rewards/phone_order_done_view.h"
#include "rewards/reward_ads.h"
#include "rewards/reward_tips.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/velnora_ca_tool.h"
#include "util/wait_to_do_something.h"

namespace Velnora {

int Iphone12Panel::TestLevel = 1;

namespace {

// Names of values in the preference store, down to kLevelKey. Renaming one cuts players off from
// the progress already stored under it. kTaskKey is a stem: the task's index, counted from 0, is
// appended.
constexpr const char* kSignKey = "signIphone";
constexpr const char* kSignTimeKey = "signIphoneLastTime";
constexpr const char* kSpinKey = "DailySpinLastTime";
constexpr const char* kTaskKey = "IPhoneTaskeOnClick";
constexpr const char* kOrderTimeKey = "OrderDeliveryTime";
constexpr const char* kOrderAdKey = "OrderDeliveryShowAD";
constexpr const char* kRetiredKey = "IPhone12JexItem";
constexpr const char* kLevelKey = "QuorrinLevel";
constexpr const char* kAdvertCondition = "show_ad_number";
constexpr platform::Color kGold{255 / 255.0f, 216 / 255.0f, 90 / 255.0f, 1};
constexpr float kPopFrom = 0.7f;
constexpr float kCloseAfter = 3.0f;

void Log(const std::string& text) { LogUtility::instance.Log(std::string(Iphone12Panel::TAG) + " " + text); }

// Pieces are counted whole: a piece not fully collected is not shown (nor can it be spent).
std::string WholePieces(float value) {
  if (!std::isfinite(value) || value <= 0) return "0";
  char text[32];
  // The small addend makes up for float sums that end just under a whole number: 2.99995 shows as
  // 3, while 2.9 still shows as 2.
  std::snprintf(text, sizeof text, "%.0f", std::floor(static_cast<double>(value) + 1e-4));
  return text;
}

// This setter and the ones below skip a scene reference that is unset or whose object is gone, so
// callers need no check.
void SetText(const platform::WeakRef<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = label.Get()) t->text = text;
}

void SetVisible(const platform::NodeRef& node, bool visible) {
  if (platform::Node* n = node.Get()) n->SetActive(visible);
}

void SetInteractable(const platform::WeakRef<platform::Button>& button, bool on) {
  if (platform::Button* b = button.Get()) b->interactable = on;
}

// The width of a progress bar: `done` of `target` over the full bar, never beyond it; none without a target.
float BarWidth(float done, float target) {
  if (target <= 0) return 0;
  return std::clamp(done / target * Iphone12Panel::kBarWidth, 0.0f, Iphone12Panel::kBarWidth);
}

void SetBar(const platform::WeakRef<platform::RectSize>& bar, float width) {
  if (platform::RectSize* r = bar.Get()) {
    r->width = width;
    r->height = Iphone12Panel::kBarHeight;
  }
}

// Searches from the parent, so it finds a label that sits beside the node and not only one below
// it.
platform::Text* TextUnder(const platform::Node* node) {
  const platform::Node* parent = node ? node->Parent() : nullptr;
  return parent ? parent->GetComponentInChildren<platform::Text>(true) : nullptr;
}

std::string Localized(const std::string& key) {
  return ToolUtil::LanguageMgr::Instance()->GetValueToKey(key);
}

}  // namespace

// Both copies must change together: the tasks are measured against TestLevel, the store keeps the
// level. Bars already drawn change at the next TaskSetUp.
void Iphone12Panel::SetTestLevel(int level) {
  TestLevel = level;
  platform::Prefs().SetInt(kLevelKey, level);
}

void Iphone12Panel::Start() {
  auto& prefs = platform::Prefs();
  // Takes up the countdown of an order placed earlier. A stored time that cannot be read counts as
  // no order time.
  if (auto placed = prefs.HasKey(kOrderTimeKey) ? CashOutDates::Read(kOrderTimeKey) : std::nullopt) {
    SetOrderDeliveryShowAD();
    _isOrderTime = true;
    SetVisible(_orderDeliveryTime, true);
    _orderLastTime = *placed;
  }
  FreeSpin();
  auto bind = [this](const platform::WeakRef<platform::Button>& button, std::function<void()> action) {
    if (platform::Button* b = button.Get()) b->AddListener(std::move(action), Life());
  };
  bind(spinBtn, [this] { OnClickSpin(); });
  bind(backBtn, [this] { node()->SetActive(false); });
  bind(_acquireBtn, [this] { OnClickAcquire(); });
  bind(_signBtn, [this] { OnClickSign(); });
  bind(noADBtn, [this] { OnClickNoAD(); });
  bind(watchAdBtn, [this] { OnClickWatchAd(); });
  bind(closeBtn, [this] { OnClickClose(); });
  // The index is captured by value, so each button keeps its own task after the loop has moved on.
  for (int i = 0; i < kTasks; ++i)
    bind(iphoneTasksBtns[static_cast<size_t>(i)], [this, i] { OnClickTask(i); });
}

void Iphone12Panel::OnEnable() {
  SetVisible(_cashOutView, false);
  auto& prefs = platform::Prefs();
  // A stored count past the last step starts a new round before SignSetUp draws the marks.
  if (prefs.GetInt(kSignKey, -1) > kSignSteps - 1) prefs.SetInt(kSignKey, 0);
  SignSetUp();
  RefreshPieces();
  TaskSetUp();
  // Comes after the cash-out view is hidden above, because offering a kept cash award shows that
  // view again.
  OfferKeptSpinAward();
}

void Iphone12Panel::OnDisable() { SetVisible(_cashOutView, true); }

void Iphone12Panel::Update(float) {
  SignTimer();
  OrderTimer();
}

void Iphone12Panel::RefreshPieces() {
  const float pieces = JexNS::JexApi::GetCash(kPhone);
  const auto items = JexNS::JexApi::GetAllItems(kPhone);
  // The price is that of the first phone item. A missing list, an empty list and a price of 0 all
  // lead to the branch without a target.
  const float target = items && !items->empty() ? items->front().value : 0.0f;
  SetText(_puzzleAmountText, WholePieces(pieces));
  if (target <= 0) {
    // Without a phone item (or a price) there is nothing to measure the pieces against.
    Log("no phone item with a price; the piece progress is not shown");
    SetText(_fillText, WholePieces(pieces));
    SetBar(_fillImg, 0);
    SetInteractable(_acquireBtn, false);
    return;
  }
  SetText(_fillText, WholePieces(pieces) + "/" + CashOutInstance::GeneralFormat(target));
  if (platform::RectSize* bar = _fillImg.Get()) {
    bar->width = 0;
    bar->height = 0;
    platform::Tweens::Size(bar, BarWidth(pieces, target), kBarHeight, 0.5f);
  }
  SetInteractable(_acquireBtn, pieces >= target && !OrderPlaced());
}

// `completion` runs only if the reward is credited. A caller that wants something to follow in any
// case sets `_afterPopup` before the call, since a refused event and a `nopop` reward both reach
// EndPopup before this method returns.
void Iphone12Panel::InitIphone12Ad(const std::string& currency, const std::string& event, Action completion) {
  _currency = currency;
  _state = event;
  _del = std::move(completion);
  _canShowResult = JexNS::JexApi::ShowCollectWithEvent(currency, event);
  Log(currency + " " + event + " " + _canShowResult.ToString());
  // A refused event still ends the popup, so OnClickAcquire's form opens even when there is no
  // bonus to offer.
  if (!_canShowResult.canShow) {
    _del = nullptr;
    EndPopup();
    return;
  }
  SetText(puzzleCountText, WholePieces(JexNS::JexApi::GetCash(kPhone)));
  SetText(increaseText, WholePieces(_canShowResult.value));
  _multiple = _canShowResult.Multiple();
  SetVisible(multipleObj, _multiple == 2);
  if (_canShowResult.pickCondition == JexNS::PickCondition::nopop) {
    TakeReward();
    return;
  }
  // Exactly one of the two collect buttons shows, so the player cannot pass by an advert the rule
  // asks for.
  const bool viaAdvert = _canShowResult.NeedsAdvert();
  if (platform::Button* b = watchAdBtn.Get()) b->node()->SetActive(viaAdvert);
  if (platform::Button* b = noADBtn.Get()) b->node()->SetActive(!viaAdvert);
  SetVisible(iphone12AdObj, true);
  if (platform::Button* b = closeBtn.Get()) b->node()->SetActive(false);
  if (platform::Node* card = iphone12Trans.Get()) {
    card->SetActive(true);
    card->localScale = {kPopFrom, kPopFrom, 1};
    platform::Tweens::Scale(card, 1.0f, 0.3f)->SetEase(platform::Ease::InOutBack);
  }
  SetVisible(flashLight, true);
  // Numbers the popup so that the timer of an earlier one does not reveal the close button of a
  // later one ahead of its three seconds.
  const int shown = ++_popupShown;
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      kCloseAfter,
      [this, shown] {
        if (shown != _popupShown) return;
        if (platform::Button* b = closeBtn.Get()) b->node()->SetActive(true);
      },
      Life());
}

// The bonus is offered until it is credited once; from then on the stored flag leads straight to
// the form. Turning the bonus down leaves the flag unset, so the next tap offers it again.
// OrderDelivery deletes the flag.
void Iphone12Panel::OnClickAcquire() {
  auto openForm = [] { ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::OpenShoppingView); };
  if (platform::Prefs().GetInt(kOrderBonusKey, 0) != 0) return openForm();
  // The form opens once the bonus popup is done with, whichever way.
  _afterPopup = openForm;
  InitIphone12Ad(kPhone, "iPhone12Rv", [] { platform::Prefs().SetInt(kOrderBonusKey, 1); });
}

// The slot is emptied before the action runs, so the action runs once and may set a new one for a
// popup of its own.
void Iphone12Panel::EndPopup() {
  if (Action after = std::exchange(_afterPopup, nullptr)) after();
}

// OrderDelivery stores the advert count as 0, so it is the key's presence and not its value that
// marks an order. The end of the countdown deletes only the time key, and the order still counts
// as placed.
bool Iphone12Panel::OrderPlaced() {
  auto& prefs = platform::Prefs();
  return prefs.HasKey(kOrderAdKey) || prefs.GetInt(kRetiredKey, 0) != 0;
}

void Iphone12Panel::RunCompletion() {
  if (Action done = std::exchange(_del, nullptr)) done();
}

// Works on a copy, so `_canShowResult` keeps the single amount: 5 pieces with a multiple of 2 are
// credited as 10. The progress is redrawn when the coins land, through a weak reference because
// the panel may be gone by then.
void Iphone12Panel::TakeReward() {
  JexNS::CanShowResult reward = _canShowResult;
  reward.value *= static_cast<float>(_multiple);
  // The pieces and the step or task they are for are stored together before the coins fly.
  JexNS::JexApi::CollectCash(reward, {_state, "", "", ""}, [this] { RunCompletion(); });
  auto self = platform::WeakRef<Iphone12Panel>(this);
  auto landed = [self] {
    if (Iphone12Panel* panel = self.Get()) panel->RefreshPieces();
  };
  platform::Node* parent = node()->Parent();
  ToolUtil::CATool::CreatorGoldEffect(parent ? parent : node(), Img, landed, MovePos.Get());
  EndPopup();
}

void Iphone12Panel::OnClickNoAD() {
  SetVisible(iphone12AdObj, false);
  TakeReward();
}

// The popup is hidden before the advert starts. Only a watched advert leads to TakeReward; a
// skipped or unavailable one shows its toast, drops the completion and ends the popup.
void Iphone12Panel::OnClickWatchAd() {
  SetVisible(iphone12AdObj, false);
  auto self = platform::WeakRef<Iphone12Panel>(this);
  auto missed = [self](const char* toast) {
    RewardTips::Toast(toast);
    if (Iphone12Panel* panel = self.Get()) {
      panel->_del = nullptr;
      panel->EndPopup();
    }
  };
  RewardAds::ShowRewardAd(
      _currency, _state,
      [self] {
        if (Iphone12Panel* panel = self.Get()) panel->TakeReward();
      },
      [missed] { missed(RewardTips::kSkipped); }, [missed] { missed(RewardTips::kNoAdvert); }, Life());
}

// The offer is over as soon as this is tapped: the completion is dropped and the follow-up runs
// before the interstitial. The card shrinks only after the advert call reports back, and the
// popup's objects stay active until the shrinking ends.
void Iphone12Panel::OnClickClose() {
  _del = nullptr;
  EndPopup();
  auto self = platform::WeakRef<Iphone12Panel>(this);
  auto closed = [self] {
    Iphone12Panel* panel = self.Get();
    platform::Node* card = panel ? panel->iphone12Trans.Get() : nullptr;
    if (!card) return;
    platform::Tweens::Scale(card, kPopFrom, 0.3f)
        ->SetEase(platform::Ease::InOutBack)
        ->OnComplete(
            [self] {
              if (Iphone12Panel* p = self.Get()) {
                SetVisible(p->iphone12Trans, false);
                SetVisible(p->iphone12AdObj, false);
              }
            },
            card->Life());
  };
  RewardAds::ShowInterstitialAd(_currency, _state, closed);
}

void Iphone12Panel::SignSetUp() {
  for (auto& mark : iphoneSignItems) SetVisible(mark, false);
  const Util::DateTime now = CashOutDates::Now();
  auto& prefs = platform::Prefs();
  int n = 0;
  // Without a readable last time the round starts at step 0, whatever count is stored. A step
  // already taken on the same calendar day locks the button and hands over to SignTimer.
  if (auto last = CashOutDates::Read(kSignTimeKey)) {
    n = std::clamp(prefs.GetInt(kSignKey, 0), 0, kSignSteps);
    for (int i = 0; i < n; ++i) SetVisible(iphoneSignItems[static_cast<size_t>(i)], true);
    if (CashOutDates::CalendarDays(*last, now) < 1) {
      SetInteractable(_signBtn, false);
      _isShowTimer = true;
      _lastTime = *last;
      return;
    }
  }
  _signIndex = n;
  SetInteractable(_signBtn, true);
  SetText(_getText, Localized("GET"));
  _isShowTimer = false;
}

void Iphone12Panel::SignTimer() {
  if (!_isShowTimer) return;
  // While the panel stays open the button unlocks one day after the stored time, and the remaining
  // span is shown in place of the label.
  const Util::DateTime due = _lastTime + std::chrono::days(1);
  const Util::DateTime now = CashOutDates::Now();
  if (now >= due) {
    _isShowTimer = false;
    SetInteractable(_signBtn, true);
    SetText(_getText, Localized("GET"));
    return;
  }
  _signTime = std::chrono::duration_cast<Span>(due - now);
  SetText(_getText, CashOutDates::SpanText(_signTime));
}

// Event names count from 1 and the index from 0: index 0 asks for "iP1".
void Iphone12Panel::OnClickSign() {
  InitIphone12Ad(kPhone, "iP" + std::to_string(_signIndex + 1), [this] { SignStepTaken(); });
}

// Runs as the completion of the sign-in reward, so a step that was turned down is neither marked
// nor stored and can be tried again.
void Iphone12Panel::SignStepTaken() {
  const int index = _signIndex > kSignSteps - 1 ? 0 : _signIndex;
  if (platform::Node* mark = iphoneSignItems[static_cast<size_t>(index)].Get()) {
    mark->localScale = {1.3f, 1.3f, 1};
    mark->SetActive(true);
    platform::Tweens::Scale(mark, 1.0f, 0.5f)->SetEase(platform::Ease::OutBack);
  }
  SetInteractable(_signBtn, false);
  _signIndex += 1;
  auto& prefs = platform::Prefs();
  prefs.SetInt(kSignKey, _signIndex);
  CashOutDates::Write(kSignTimeKey, CashOutDates::Now());
  _isShowTimer = true;
  // The time is read back so that the countdown starts from its stored form, the same one
  // SignSetUp reads later.
  if (auto stored = CashOutDates::Read(kSignTimeKey)) _lastTime = *stored;
  // The last step ends the round: the stored count returns to 0, and SignSetUp then draws no
  // marks.
  if (prefs.GetInt(kSignKey, 0) > kSignSteps - 1) prefs.SetInt(kSignKey, 0);
  SignSetUp();
}

void Iphone12Panel::FreeSpin() {
  auto last = CashOutDates::Read(kSpinKey);
  // One free spin for a calendar day; a time that was never stored also gives one.
  _spinCount = last && CashOutDates::CalendarDays(*last, CashOutDates::Now()) < 1 ? 0 : 1;
  SpinFace();
}

void Iphone12Panel::SpinFace() {
  SetVisible(adObj, _spinCount <= 0);
  SetVisible(spinTextObj, _spinCount > 0);
}

void Iphone12Panel::OnClickSpin() {
  if (_spinning) return;
  // Disabled before the advert or the spin begins, so a second tap cannot start another. A missed
  // advert enables it again, a finished spin does so in Spin.
  SetInteractable(spinBtn, false);
  if (_spinCount > 0) {
    --_spinCount;
    SpinFace();
    // The day's free spin is used up and its award stored in one commit.
    platform::Prefs().Transaction([this] {
      CashOutDates::Write(kSpinKey, CashOutDates::Now());
      RunSpin(platform::Random::Range(LuckySpin::kMinSteps, LuckySpin::kMaxSteps));
    });
    return;
  }
  auto self = platform::WeakRef<Iphone12Panel>(this);
  auto missed = [self](const char* toast) {
    if (Iphone12Panel* panel = self.Get()) SetInteractable(panel->spinBtn, true);
    RewardTips::Toast(toast);
  };
  RewardAds::ShowRewardAd(
      "", "",
      [self] {
        if (Iphone12Panel* panel = self.Get())
          panel->RunSpin(platform::Random::Range(LuckySpin::kMinSteps, LuckySpin::kMaxSteps));
      },
      [missed] { missed(RewardTips::kSkipped); }, [missed] { missed(RewardTips::kNoAdvert); }, Life());
}

// The result is fixed and stored before the lights move, so a spin cut off midway is offered again
// by OfferKeptSpinAward. LuckySpin::Award must name the same segment that Spin reaches with the
// same number of steps.
void Iphone12Panel::RunSpin(int steps) {
  if (_spinning) return;
  SetInteractable(spinBtn, false);
  platform::Prefs().SetInt(kSpinAwardKey, LuckySpin::Award(steps));
  _timeOffset = LuckySpin::kFirstDelay;
  StartCoroutine(Spin(steps));
}

// Lights one segment after another, each wait longer than the last by kFirstDelay: ten steps take
// 1 + 2 + ... + 10 = 55 such delays. Scrolling and the back button are off until the award has
// been offered.
platform::Routine Iphone12Panel::Spin(int steps) {
  _spinning = true;
  if (platform::ScrollArea* area = scrollRect.Get()) area->SetEnabled(false);
  SetInteractable(backBtn, false);
  auto light = [this](int segment, platform::Color color) {
    if (platform::Image* image = spinItems[static_cast<size_t>(segment)].Get()) image->color = color;
  };
  int i = 0;
  int k = 0;
  for (int step = 0; step < steps; ++step) {
    // `i` is the next position and wraps to 0 past the last segment; `k` keeps the position just
    // lit, which after the loop is the one that wins.
    k = i > LuckySpin::kSegments - 1 ? 0 : i;
    light(LuckySpin::Segment(k), kGold);
    i = k + 1;
    co_await platform::Wait(_timeOffset);
    _timeOffset += LuckySpin::kFirstDelay;
    light(LuckySpin::Segment(k), platform::Color::White());
  }
  const int segment = LuckySpin::Segment(k);
  light(segment, kGold);
  co_await platform::Wait(LuckySpin::kEndPause);
  SetInteractable(spinBtn, true);
  _spinning = false;
  AwardSegment(segment);
  light(segment, platform::Color::White());
  if (platform::ScrollArea* area = scrollRect.Get()) area->SetEnabled(true);
  SetInteractable(backBtn, true);
}

void Iphone12Panel::OfferKeptSpinAward() {
  auto& prefs = platform::Prefs();
  if (_spinning || !prefs.HasKey(kSpinAwardKey)) return;
  // A popup on screen is its own offer (this award's among them).
  if (platform::Node* popup = iphone12AdObj.Get(); popup && popup->ActiveSelf()) return;
  const int segment = prefs.GetInt(kSpinAwardKey, -1);
  // A value outside the wheel is deleted and not only skipped, or it would come up again at each
  // opening.
  if (segment < 0 || segment >= LuckySpin::kSegments) {
    Log("the stored spin award " + std::to_string(segment) + " is no segment; dropped");
    prefs.DeleteKey(kSpinAwardKey);
    return;
  }
  Log("a spin's award not yet taken is offered again");
  AwardSegment(segment);
}

// Serves both as completion and as follow-up of a piece award, so taking one calls it twice; it
// must stay harmless to repeat.
void Iphone12Panel::SpinAwardEnded() { platform::Prefs().DeleteKey(kSpinAwardKey); }

void Iphone12Panel::AwardSegment(int segment) {
  Log("spin ends on segment " + std::to_string(segment));
  // Segments from 4 up pay phone pieces, those below pay cash. Segment 4 asks for "PuzzleiP1",
  // segment 0 for "Puzzle1". An event that is refused ends the award as well, through the
  // follow-up.
  if (segment >= 4) {
    // Taken (its credit drops the stored award in the same commit) or turned down: it is over.
    _afterPopup = SpinAwardEnded;
    InitIphone12Ad(kPhone, "PuzzleiP" + std::to_string(segment - 3), SpinAwardEnded);
    return;
  }
  // The cash receipt's coins fly to the balance on the cash-out screen, so it shows meanwhile.
  SetVisible(_cashOutView, true);
  auto self = platform::WeakRef<Iphone12Panel>(this);
  auto hideAgain = [self] {
    SpinAwardEnded();
    ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(0.5f, [self] {
      // If the panel was closed during the half second, OnDisable has shown the cash-out view for
      // good, and hiding it now would take it from the player.
      if (Iphone12Panel* panel = self.Get(); panel && panel->node()->ActiveInHierarchy())
        SetVisible(panel->_cashOutView, false);
    });
  };
  CashOutInstance::Instance().OpenRecvieView("PayPal", "Puzzle" + std::to_string(segment + 1), hideAgain,
                                             hideAgain, SpinAwardEnded);
}

void Iphone12Panel::TaskSetUp() {
  const float level = static_cast<float>(TestLevel);
  auto& prefs = platform::Prefs();
  for (int i = 0; i < kTasks; ++i) {
    const auto index = static_cast<size_t>(i);
    const float target = taske[index];
    SetBar(iphoneTasks[index], BarWidth(level, target));
    if (platform::RectSize* bar = iphoneTasks[index].Get())
      if (platform::Text* text = TextUnder(bar->node()))
        text->text = std::to_string(TestLevel) + "/" + CashOutInstance::GeneralFormat(target);
    platform::Button* button = iphoneTasksBtns[index].Get();
    if (!button) continue;
    if (platform::Text* text = TextUnder(button->node()))
      text->text = ToolUtil::LanguageMgr::Instance()->GetValueToKey("Reach Level *",
                                                                    CashOutInstance::GeneralFormat(target));
    // A task can be claimed once, from the moment the level reaches its target; the stored 1 marks
    // it as claimed.
    button->interactable = prefs.GetInt(kTaskKey + std::to_string(i), 0) != 1 && target <= level;
  }
}

// The claim is stored by the completion, so a popup that was turned down leaves the task open.
void Iphone12Panel::OnClickTask(int index) {
  InitIphone12Ad(kPhone, "TaskiP" + std::to_string(index + 1), [this, index] {
    platform::Prefs().SetInt(kTaskKey + std::to_string(index), 1);
    SetInteractable(iphoneTasksBtns[static_cast<size_t>(index)], false);
  });
}

void Iphone12Panel::OrderDelivery() {
  _isOrderTime = true;
  SetVisible(_orderDeliveryTime, true);
  _orderLastTime = CashOutDates::Now();
  // One commit keeps the three entries in step: an order time is not stored without its advert
  // count, and the old bonus flag does not outlive the new order.
  platform::Prefs().Transaction([this] {
    CashOutDates::Write(kOrderTimeKey, _orderLastTime);
    platform::Prefs().SetInt(kOrderAdKey, 0);
    // The next order has its own bonus.
    platform::Prefs().DeleteKey(kOrderBonusKey);
  });
  if (auto stored = CashOutDates::Read(kOrderTimeKey)) _orderLastTime = *stored;
  SetOrderDeliveryShowAD();
}

void Iphone12Panel::ReadTargetAD() {
  _targetAD = 0;
  // Stays 0 when there is no item or no such condition, which callers take as an unknown target.
  // If the condition occurs more than once, the last one counts.
  if (auto item = JexNS::JexApi::GetJexItemByIndex(kPhone, 0))
    for (const auto& condition : item->conditions)
      if (condition.name == kAdvertCondition) _targetAD = static_cast<float>(condition.value);
  SetText(_targetADText, CashOutInstance::GeneralFormat(_targetAD));
}

void Iphone12Panel::SetOrderDeliveryShowAD() {
  // The target is read every time: the configuration may have arrived after the order was placed.
  ReadTargetAD();
  const int count = platform::Prefs().GetInt(kOrderAdKey, 0);
  SetBar(_orderTask, BarWidth(static_cast<float>(count), _targetAD));
  SetText(_adText, std::to_string(count) + "/" + CashOutInstance::GeneralFormat(_targetAD));
  // Must come before the comparison below: a count of 0 is not less than a target of 0, so the
  // order would complete at once.
  if (_targetAD <= 0) {
    Log("the phone item has no advert target; the order waits for one");
    return;
  }
  // A completed order is told once.
  if (static_cast<float>(count) < _targetAD || platform::Prefs().GetInt(kRetiredKey, 0) != 0) return;
  // Stored before the screens change, so the completion is not told again at the next start. The
  // flag also keeps OrderPlaced true. Hiding the parent takes this panel off the screen with it.
  platform::Prefs().SetInt(kRetiredKey, 1);
  if (platform::Node* phoneView = node()->Parent()) phoneView->SetActive(false);
  if (PhoneOrderDoneView* done = _orderDoneView.Get()) done->Open();
}

void Iphone12Panel::OrderTimer() {
  if (!_isOrderTime) return;
  // The delivery runs three days from the stored order time. At its end the time key is deleted,
  // so Start does not resume the countdown.
  const Util::DateTime end = _orderLastTime + std::chrono::days(3);
  const Util::DateTime now = CashOutDates::Now();
  if (now >= end) {
    _isOrderTime = false;
    platform::Prefs().DeleteKey(kOrderTimeKey);
    SetVisible(_orderDeliveryTime, false);
    return;
  }
  _orderTime = std::chrono::duration_cast<Span>(end - now);
  // Written like every other countdown of the module (71h59m58s), hours counting whole days.
  SetText(_orderText, CashOutDates::SpanText(_orderTime));
}

}  // namespace Velnora
