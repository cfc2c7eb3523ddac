#pragma once
// The daily sign-in screen: a seven-day streak of cash rewards (one claim per calendar day of the
// module's clock; a missed day starts over at day 1) and the online-time row, four gift-card rewards
// after 5, 10, 15 and 20 minutes online. Both pay through the reward receipt screen.
#include <array>
#include <chrono>
#include <functional>

#include "platform/engine/lifetime.h"
#include "platform/engine/timer_handle.h"
#include "redeem/can_show_result.h"
#include "rewards/ui_template.h"
#include "util/date_time_util.h"

namespace platform {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace platform

namespace Velnora {

class SignView : public UITemplate {
 public:
  using Span = std::chrono::milliseconds;

  static constexpr const char* kDayIndexKey = "SignViewDayIndex";
  static constexpr const char* kDayKey = "SignViewDay";
  static constexpr const char* kAMClaimIndexKey = "AMClaimIndex";
  static constexpr int kDays = 7;
  static constexpr int kOnlineRewards = 4;
  static constexpr const char* kNextClaimKey = "Next daily reward in *";

  int Day = 0;  // days added to the clock before every day comparison (a test aid of the scene)
  std::array<platform::WeakRef<platform::Button>, kDays> _signBtns;
  std::array<platform::NodeRef, kDays> _locks;
  std::array<const platform::Sprite*, 2> _signImgs{};  // [0] claimable day, [1] claimed day
  platform::WeakRef<platform::Button> _claimBtn;
  platform::WeakRef<platform::Button> _claimADBtn;
  // Shown on a claim button whose receipt will ask for an advert.
  platform::NodeRef _claimAdMark;
  platform::NodeRef _amClaimAdMark;
  // In the claim button's place once today is claimed: when the next claim opens.
  platform::WeakRef<platform::Text> _nextClaimText;
  // Each day's amount: paid for a claimed day, offered for today's; empty where no decision exists yet.
  std::array<platform::WeakRef<platform::Text>, kDays> _dayAmounts;
  bool _isClaimBtn = false;
  platform::NodeRef _signBtn;  // the opener outside this screen, hidden while it shows
  platform::WeakRef<platform::Button> _amClaimBtn;
  int _amIndex = 6;
  int _targetMins = 5;
  bool _isOrderTime = false;
  Span _orderTime{0};
  Span _targetTime{0};
  Span _maxTime{0};
  platform::WeakRef<platform::Text> _orderText;
  platform::WeakRef<platform::Image> _barImg;
  std::array<platform::NodeRef, kOnlineRewards> _amImg;
  // The online-time counter, set with it: its object, its accumulated time and its reset.
  platform::NodeRef _onlineOften;
  std::function<Span()> _getOnlineOftenTime;
  std::function<void()> _desInfo;

  void OnClickSignBtn();
  void OnClickClaim();
  void OnClickClaimAD();
  void OnClickAMClaim();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Util::DateTime Today() const;
  // The days as the store has them: claimed, claimable, or today already claimed.
  void ShowDays();
  // The claimed days' amounts, and today's from the decision its claim will take.
  void ShowDayAmounts(int claimed, const JexNS::CanShowResult& today);
  // The online claim's advert mark, from the decision its receipt will take.
  void MarkOnlineClaim();
  // The time left until the next calendar day; at its end the next day opens.
  void NextClaimStep();
  void Claim(int day);
  // The caller's record of a daily claim, written with its credit.
  static void RecordDayClaimed(int day);
  // What the credit changes on the screen.
  void OnDayClaimed(int day);
  bool TodayClaimable() const;
  void MarkClaimedDays(int count);
  void OpenDay(int index, bool withImage);
  void OnlineStep();
  // The record of an online claim, written with its credit; `view` (when there is one) resets its
  // counter after the fourth.
  static void RecordOnlineClaimed(SignView* view);
  void OnOnlineClaimed();
  void Pulse(int icon);

  platform::TimerHandle _tick;
};

}  // namespace Velnora
