// The cash waiting period and the online-time counter on the module's clock.
#include <gtest/gtest.h>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_scene_fixture.h"
#include "cashout/currency_view.h"
#include "platform/engine/app_events.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "rewards/online_often.h"
#include "rewards/reward_world_fixture.h"
#include "rewards/sign_view.h"
#include "rewards/timeleft_view.h"
#include "util/message_center.h"

namespace {

using JexNS::JexStatus;
using Velnora::OnlineOften;
using Velnora::SignView;
using Velnora::TimeleftView;
using Velnora::Util::DateTimeUtil;

// The manager with its stand-in screens, the real time-left view and online counter beside them.
class TimedRewardsTest : public CashOutSceneTest {
 protected:
  void Build(JexStatus status = JexStatus::JEX_OPEN) {
    BuildManager(status);
    platform::Node* holder = platform::Node::Create("TimeleftView", root);
    // The node is inactive before the view is added, so building the scene does not show the
    // waiting screen.
    holder->SetActive(false);
    timeleft = holder->AddComponent<TimeleftView>();
    manager->_timeleftView = holder;
    // The manager knows the view only through these two hooks. Both capture the fixture, so they
    // read its `timeleft` at the time of the call.
    manager->_timeleftSaveStamp = [this] { timeleft->SaveStamp(manager); };
    // Either condition lets the player through: a balance that reaches the first cash item, or a
    // waiting period that has run out.
    manager->_timeleftIsOpen = [this] { return timeleft->GetIsEnable() || timeleft->GetIsTime(); };
    // This call comes before any server time has arrived and must leave the store untouched. The
    // first test checks that before it sends the time.
    timeleft->SaveStamp(manager);
  }
  // Runs `seconds` of virtual time in one-second frames (the module's clock counts them all).
  void Skip(double seconds) {
    // Three days take 259,200 frames this way, where 1/60 s frames would need over 15 million. The
    // short step is put back afterwards for whatever runs next.
    backend->SetStep(1.0);
    backend->Advance(seconds);
    backend->SetStep(1.0 / 60);
  }
  static std::string Stored(const char* key) { return platform::Prefs().GetString(key); }

  TimeleftView* timeleft = nullptr;
};

TEST_F(TimedRewardsTest, WaitingPeriodIsStampedOnceWithTheServerTimeAndEndsToTheSecond) {
  Build();
  EXPECT_FALSE(platform::Prefs().HasKey(TimeleftView::kStampKey)) << "no server time: nothing stamped";
  EXPECT_FALSE(timeleft->GetIsTime());

  manager->OnServerTime(Utc("2026-01-01 10:00:00"));
  EXPECT_EQ(Stored(TimeleftView::kStampKey), "2026-01-01 10:00:00");
  // One second less than 72 hours: 259,199 s after 10:00:00 on January 1 is 09:59:59 on January 4,
  // the last moment at which the wait must still hold.
  Skip(3 * 24 * 3600 - 1);
  EXPECT_EQ(Velnora::CashOutDates::NowText(), "2026-01-04 09:59:59");
  EXPECT_FALSE(timeleft->GetIsTime());
  Send(Velnora::CashOutInfo::OpenCashOutView);  // stamps again: the stored start holds
  EXPECT_EQ(Stored(TimeleftView::kStampKey), "2026-01-01 10:00:00");
  EXPECT_FALSE(timeleft->GetIsTime());
  // The end is inclusive: at exactly 259,200 s after the stamp the wait is over. Had the message
  // above replaced the stamp, a full three days would still remain here.
  Skip(1);
  EXPECT_TRUE(timeleft->GetIsTime());
}

TEST_F(TimedRewardsTest, WithoutCashItemsTheWaitingScreenStaysClosed) {
  Build();
  manager->OnServerTime(Utc("2026-01-01 10:00:00"));
  platform::Prefs().SetInt("CashOutPaypalView", 0);
  Send(Velnora::CashOutInfo::OpenPaypalView);
  EXPECT_FALSE(timeleft->node()->ActiveSelf());
  EXPECT_FALSE(paypalView->ActiveSelf());
  EXPECT_TRUE(log->Contains("no cash item in the redeem configuration"));
  // With no first cash item there is no amount to compare the balance with, so the balance cannot
  // pass either.
  EXPECT_FALSE(timeleft->GetIsEnable());
}

// The online counter on the module's clock.
class OnlineOftenTest : public TimedRewardsTest {
 protected:
  // The server time is set before the counter exists, so the clock does not jump while these tests
  // count. The holder stays inactive so that a test can fill the stored keys first; the counter
  // takes them up when the node is activated.
  void SetUp() override {
    TimedRewardsTest::SetUp();
    BuildManager();
    manager->OnServerTime(Utc("2026-02-01 08:00:00"));
    holder = platform::Node::Create("OnlineOften", root);
    holder->SetActive(false);
    tips = platform::Node::Create("tips", root);
    tips->SetActive(false);
    online = holder->AddComponent<OnlineOften>();
    online->_signTips = tips;
  }
  // A span counts milliseconds; the division drops the part of a second that has begun.
  static int64_t Seconds(OnlineOften::Span span) { return span.count() / 1000; }
  // The default of -1 tells a key that was never written from a stored zero.
  static int StoredInt(const char* key) { return platform::Prefs().GetInt(key, -1); }

  platform::Node* holder = nullptr;
  platform::Node* tips = nullptr;
  OnlineOften* online = nullptr;
};

TEST_F(OnlineOftenTest, CarriesStoredTimeAndStoresEveryMinuteOnHideAndInTheBackground) {
  // A store written before the total was kept.
  platform::Prefs().SetInt(OnlineOften::kMinutesKey, 7);
  // Without a total, the older pair is used: 7 min 30 s is 450 s, and the 10 s below make it 460,
  // which is 7 * 60 + 40.
  platform::Prefs().SetInt(OnlineOften::kSecondsKey, 30);
  holder->SetActive(true);
  Skip(10);
  EXPECT_EQ(Seconds(online->GetOnlineOftenTime()), 7 * 60 + 40);
  EXPECT_EQ(StoredInt(OnlineOften::kTotalKey), -1) << "not yet a minute";
  // Now 60 s have run since activation, and 450 + 60 = 510 is stored. The minute is counted from
  // the activation: a write at each full minute of the total would have left 480 here.
  Skip(50);
  EXPECT_EQ(StoredInt(OnlineOften::kTotalKey), 8 * 60 + 30);
  Skip(5);
  // Going to the background stores at once, 510 + 5 = 515, without waiting for the next minute.
  // Hiding the node below does the same with 518.
  platform::AppEvents::EnterBackground();
  EXPECT_EQ(StoredInt(OnlineOften::kTotalKey), 8 * 60 + 35);
  Skip(3);
  holder->SetActive(false);
  EXPECT_EQ(StoredInt(OnlineOften::kTotalKey), 8 * 60 + 38);
  Skip(100);  // hidden time does not count
  holder->SetActive(true);
  // 518 + 2 = 520, or 8 * 60 + 40. Had the hidden 100 s counted, this would be 620.
  Skip(2);
  EXPECT_EQ(Seconds(online->GetOnlineOftenTime()), 8 * 60 + 40);
}

TEST_F(OnlineOftenTest, WholeHoursAreKeptUpToTheRowsLastTarget) {
  holder->SetActive(true);
  // 67 minutes, or 4020 s. The store keeps at most 25 minutes, five rewards at five minutes each,
  // so 1500 is expected. The hour must not drop out either, which would leave just 7 minutes.
  Skip(3600 + 7 * 60);
  platform::Node::DestroyImmediate(holder);
  EXPECT_EQ(StoredInt(OnlineOften::kTotalKey), 25 * 60);
  platform::Node* next = platform::Node::Create("OnlineOften", root);
  auto* counter = next->AddComponent<OnlineOften>();
  counter->_signTips = tips;
  // The new counter starts from the stored 1500 and reaches 1501: the limit applies to what is
  // stored, while the running count may pass it.
  Skip(1);
  EXPECT_EQ(Seconds(counter->GetOnlineOftenTime()), 25 * 60 + 1);
  EXPECT_TRUE(tips->ActiveSelf()) << "every online reward is due";
}

TEST_F(TimedRewardsTest, TheServersTimeArrivingIsNoOnlineTime) {
  // The device's clock is half an hour behind the server's and runs with the frames.
  const int64_t deviceStart = Utc("2026-02-01 07:30:00");
  const int64_t firstFrame = backend->FramesRun();
  DateTimeUtil::SetNowSource([this, deviceStart, firstFrame] {
    const double ran = static_cast<double>(backend->FramesRun() - firstFrame) * backend->StepSeconds();
    return DateTimeUtil::GetTime(deviceStart) + std::chrono::milliseconds(static_cast<int64_t>(ran * 1000));
  });
  BuildManager();
  platform::Node* holder = platform::Node::Create("OnlineOften", root);
  auto* online = holder->AddComponent<OnlineOften>();
  Skip(3);
  // The module's clock jumps half an hour ahead here. The counter has to report the 3 s before and
  // the 1 s after, 4 in all, and not some 1800 s more.
  manager->OnServerTime(Utc("2026-02-01 08:00:03"));
  Skip(1);
  // The source captures this fixture and is set through a static call, so it has to be removed
  // before the fixture is destroyed.
  DateTimeUtil::SetNowSource(nullptr);
  EXPECT_EQ(online->GetOnlineOftenTime().count() / 1000, 4);
}

TEST_F(OnlineOftenTest, DesInfoCountsFromZeroAfterTheNextTick) {
  holder->SetActive(true);
  // Longer than a minute, so that a total has already been stored and DesInfo has a key to delete
  // as well as a count to reset.
  Skip(90);
  online->DesInfo();
  EXPECT_EQ(Seconds(online->GetOnlineOftenTime()), 0);
  EXPECT_FALSE(platform::Prefs().HasKey(OnlineOften::kTotalKey));
  Skip(1);
  EXPECT_EQ(Seconds(online->GetOnlineOftenTime()), 1);
}

// The hint on the sign-in entry compares the days claimed in the streak with the fives of minutes
// online; the online claims do not count. Each row's online claims would flip a comparison with them.
TEST_F(OnlineOftenTest, HintShowsWhileTheStreakDaysAreFewerThanTheOnlineFives) {
  auto& prefs = platform::Prefs();
  struct Case {
    int streakDays, onlineClaims, secondsOnline;
    bool shown;
  };
  // The hint shows when secondsOnline / 300, rounded down, is greater than streakDays. At 599 s
  // there is one full five, not more than one day, so it is hidden; at 600 s there are two and it
  // shows. In the last row five fives against five days are equal, so it stays hidden.
  const Case cases[] = {
      {0, 1, 299, false},  {0, 1, 300, true},  {1, 0, 599, false},    {1, 3, 600, true},
      {3, 0, 1199, false}, {3, 4, 1200, true}, {4, 5, 25 * 60, true}, {5, 0, 25 * 60, false},
  };
  for (const Case& c : cases) {
    // Hiding comes first because it writes the running total, which would overwrite the case's
    // value. Activating the node then reads the keys and sets the hint without a frame in between.
    holder->SetActive(false);
    prefs.SetInt(SignView::kDayIndexKey, c.streakDays);
    prefs.SetInt(SignView::kAMClaimIndexKey, c.onlineClaims);
    prefs.SetInt(OnlineOften::kTotalKey, c.secondsOnline);
    holder->SetActive(true);
    EXPECT_EQ(tips->ActiveSelf(), c.shown) << c.streakDays << " days at " << c.secondsOnline << " s";
  }

  // On the clock: with one day claimed the dot comes at ten minutes online and goes with a second day.
  holder->SetActive(false);
  prefs.SetInt(SignView::kDayIndexKey, 1);
  prefs.SetInt(SignView::kAMClaimIndexKey, 0);
  // The hiding above has stored the last case's total; without this the count would not begin at
  // zero.
  prefs.DeleteKey(OnlineOften::kTotalKey);
  holder->SetActive(true);
  Skip(10 * 60 - 1);
  EXPECT_FALSE(tips->ActiveSelf());
  Skip(1);
  EXPECT_TRUE(tips->ActiveSelf());
  // The counter reads the claimed days again as it runs: at 601 s two fives no longer exceed two
  // days.
  prefs.SetInt(SignView::kDayIndexKey, 2);
  Skip(1);
  EXPECT_FALSE(tips->ActiveSelf());
  // 601 + 298 = 899 s, still two fives. The next second makes 900, the third five, and the hint
  // returns.
  Skip(5 * 60 - 2);
  EXPECT_FALSE(tips->ActiveSelf());
  Skip(1);
  EXPECT_TRUE(tips->ActiveSelf());
}

// The waiting screen in the module: the sample's first cash item is $100.
class TimeleftScreenTest : public RewardWorldTest {
 protected:
  TimeleftView* View() const { return rewards.timeleftView; }
  // The stored start of the waiting period, `secondsAgo` before the module's now.
  void StampAgo(int64_t secondsAgo) {
    // The start must be written before SaveStamp, which keeps a start it finds in the store. In
    // the other order the view could take the present moment as its start.
    Velnora::CashOutDates::Write(TimeleftView::kStampKey,
                                 screens.manager->getDataTimeNetwork() - std::chrono::seconds(secondsAgo));
    View()->SaveStamp(screens.manager);
  }
  std::string Countdown() const { return View()->_nowTime->text; }
};

TEST_F(TimeleftScreenTest, CountdownReachesZeroAtTheExactSecondAndOpensTheCashScreen) {
  Start();
  // Leaves 3 s of the 72 hours, so the countdown can be followed to its end in a few frames.
  StampAgo(72 * 3600 - 3);
  platform::Prefs().SetInt("CashOutPaypalView", 0);
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenPaypalView);
  ASSERT_TRUE(View()->node()->ActiveSelf());
  EXPECT_FALSE(screens.paypalView->node()->ActiveSelf());
  EXPECT_EQ(View()->_moneyText->text, "Collect $100 to redeem immdeiately without waiting");
  EXPECT_EQ(View()->_myCashText->text, "$0.00");
  EXPECT_EQ(Countdown(), "0h0m3s");
  Skip(2);
  EXPECT_EQ(Countdown(), "0h0m1s");
  EXPECT_FALSE(View()->GetIsTime());
  // With a zero balance and 1 s left neither condition holds, so the button only shows a toast and
  // the screen stays.
  Tap(View()->_exchangeBtn.Get());
  EXPECT_EQ(ToastsShown("Have not to reach more yet."), 1);
  EXPECT_TRUE(View()->node()->ActiveSelf());
  Skip(1);
  // The finished text is padded with zeros, unlike the running countdown, which writes 0h0m1s.
  EXPECT_EQ(Countdown(), "00h00m00s");
  EXPECT_TRUE(View()->GetIsTime());
  Tap(View()->_exchangeBtn.Get());
  EXPECT_FALSE(View()->node()->ActiveSelf());
  EXPECT_TRUE(screens.paypalView->node()->ActiveSelf());
  // The flag set to 0 above turns to 1 when the player passes.
  EXPECT_EQ(platform::Prefs().GetInt("CashOutPaypalView", 0), 1);
}

TEST_F(TimeleftScreenTest, ABalanceOfTheFirstTierPassesAtTheFirstAsk) {
  Start();
  // A wait that starts now cannot have run out, so only the balance decides in this test.
  StampAgo(0);
  EXPECT_FALSE(View()->GetIsEnable()) << "a zero balance never passes";
  SetBalance("PayPal", 99.99f);
  EXPECT_FALSE(View()->GetIsEnable());
  // The limit is inclusive: 100 passes against the $100 item, 99.99 does not.
  SetBalance("PayPal", 100);
  EXPECT_TRUE(View()->GetIsEnable());
  EXPECT_FALSE(View()->GetIsTime());
}

TEST_F(TimeleftScreenTest, ClosingSlidesThePanelAway) {
  Start();
  StampAgo(3600);
  View()->node()->SetActive(true);
  EXPECT_EQ(Countdown(), "71h0m0s");
  Skip(1);
  Tap(View()->_closeBtn.Get());
  // The node is switched off only once the panel has slid out, so frames have to run between the
  // tap and the check.
  Skip(1);
  EXPECT_FALSE(View()->node()->ActiveSelf());
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 0) << "the game goes on";
}

}  // namespace
