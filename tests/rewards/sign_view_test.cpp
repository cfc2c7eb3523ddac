// The daily sign-in on the module's clock: the streak across a month and a year end, a missed day,
// a receipt without credit, and the online row fed from stored online time.
#include "rewards/sign_view.h"

#include <chrono>
#include <string>

#include "app/screens/bonus_screens_layout.h"
#include "app/screens/cash_out_layout.h"
#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_scene_fixture.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "util/message_center.h"
#include "util/tips/tips_view_layout.h"

using Velnora::CashOutInfo;
using Velnora::SignView;
using Velnora::ToolUtil::MessageCenter;
using Velnora::ToolUtil::MessageEntity;

namespace {

// The receipt's end as the real one makes it: a credit writes the opener's record with it.
void Finish(bool credited) {
  auto record = Velnora::CashOutInstance::Instance().TakeCreditRecord();
  if (credited && record) record();
  MessageCenter::DispatchMessage(CashOutInfo::RecvieViewFinish, MessageEntity(std::nullopt, credited));
}

}  // namespace

class SignViewTest : public CashOutSceneTest {
 protected:
  void Build(const std::string& start) {
    Velnora::ToolUtil::BuildTipsView(nullptr);
    BuildManager();
    root->AddComponent<platform::Canvas>();
    manager->OnServerTime(Utc(start));
    CashOutScreens screens;
    screens.root = root;
    view = BuildSignView(root, screens);
    // The online counter as its stored keys describe it, plus the time since the test began.
    startedAt = backend->FramesRun();
    view->_getOnlineOftenTime = [this] {
      auto& prefs = platform::Prefs();
      return std::chrono::milliseconds(
          std::chrono::seconds(prefs.GetInt("OnlineOftenTotalSeconds")) +
          std::chrono::milliseconds(
              static_cast<int64_t>((backend->FramesRun() - startedAt) * backend->StepSeconds() * 1000)));
    };
    view->_desInfo = [this] {
      platform::Prefs().DeleteKey("OnlineOftenTotalSeconds");
      startedAt = backend->FramesRun();
    };
  }
  void Show() {
    view->node()->SetActive(false);
    view->node()->SetActive(true);
    backend->Advance(0.5);
  }
  void Skip(double seconds) {
    backend->SetStep(30);
    backend->Advance(seconds);
    backend->SetStep(1.0 / 60);
    backend->Step();
  }
  int Index() const { return platform::Prefs().GetInt(SignView::kDayIndexKey, -1); }
  bool ClaimShown() const { return view->_claimBtn->node()->ActiveSelf(); }
  bool Open(int day) const { return view->_signBtns[static_cast<size_t>(day)]->interactable; }
  bool Marked(int day) const { return view->_locks[static_cast<size_t>(day)]->ActiveSelf(); }
  // Claims today through the receipt, credited or not.
  void ClaimToday(bool credited) {
    backend->PressNode(view->_claimBtn->node());
    ASSERT_TRUE(receiptView->ActiveSelf());
    EXPECT_EQ(Velnora::CashOutManger::CurrencyType, "PayPal");
    EXPECT_EQ(Velnora::CashOutManger::CurrencyState, "SignPP");
    receiptView->SetActive(false);
    Finish(credited);
    backend->Advance(0.5);
  }

  SignView* view = nullptr;
  int64_t startedAt = 0;
};

// Each round moves the clock 24 hours in two halves, from 23:30 to 11:30 and back to 23:30, so the
// dates run from December 28 to January 3 with one claim each.
TEST_F(SignViewTest, SevenDayStreakAcrossTheYearEndThenANewStreak) {
  Build("2026-12-28 23:30:00");
  for (int day = 0; day < SignView::kDays; ++day) {
    SCOPED_TRACE(day);
    Show();
    ASSERT_TRUE(ClaimShown());
    EXPECT_EQ(Index(), day);
    EXPECT_TRUE(Open(day));
    // Day 7 has no following button, and index 7 would be out of range.
    if (day + 1 < SignView::kDays) {
      EXPECT_FALSE(Open(day + 1));
    }
    for (int i = 0; i < day; ++i) EXPECT_TRUE(Marked(i));
    ClaimToday(true);
    // The index counts claimed days, so it equals the next claimable day and reaches 7 after the
    // last claim.
    EXPECT_EQ(Index(), day + 1);
    EXPECT_TRUE(Marked(day));
    EXPECT_FALSE(ClaimShown());
    const char* dates[] = {"2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31",
                           "2027-01-01", "2027-01-02", "2027-01-03"};
    EXPECT_EQ(platform::Prefs().GetString(SignView::kDayKey).substr(0, 10), dates[day]);
    // The same day again: claimed, no claim buttons.
    Show();
    EXPECT_FALSE(ClaimShown());
    Skip(12 * 3600);  // 11:30 the next calendar day: Dec 29 … Dec 31, Jan 1 …
    Show();
    // The view has now been opened at 11:30 without a claim and will be opened again on the same
    // date. An unclaimed opening must not move the index.
    Skip(12 * 3600);
  }
  // After day 7 the next day starts again at day 1.
  Show();
  EXPECT_EQ(Index(), 0);
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(Open(0));
  // Starting over clears the marks and the stored date as well as the index.
  for (int i = 0; i < SignView::kDays; ++i) EXPECT_FALSE(Marked(i));
  EXPECT_FALSE(platform::Prefs().HasKey(SignView::kDayKey));
}

TEST_F(SignViewTest, AcrossAMonthEndTheNextDayIsClaimable) {
  Build("2027-01-31 20:00:00");
  Show();
  ClaimToday(true);
  // Only six hours pass, yet the next day opens: the calendar date decides, not 24 elapsed hours.
  // The day of the month also drops from 31 to 1 here.
  Skip(6 * 3600);  // Feb 1, 02:00
  Show();
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(Open(1));
  EXPECT_TRUE(Marked(0));
}

TEST_F(SignViewTest, AMissedDayStartsTheStreakOverAndAnUncreditedReceiptStoresNothing) {
  Build("2027-03-10 09:00:00");
  Show();
  // A receipt that ends without credit leaves the day open, so the same day can be claimed again
  // right away.
  ClaimToday(false);
  EXPECT_EQ(Index(), 0);
  EXPECT_FALSE(platform::Prefs().HasKey(SignView::kDayKey));
  EXPECT_TRUE(ClaimShown());
  ClaimToday(true);
  Skip(24 * 3600);
  Show();
  ClaimToday(true);
  // Two claims on consecutive dates give 2, so the 0 after the gap comes from the missed day and
  // not from a failed claim.
  EXPECT_EQ(Index(), 2);
  Skip(48 * 3600);  // March 13: March 12 was missed
  Show();
  EXPECT_EQ(Index(), 0);
  EXPECT_FALSE(platform::Prefs().HasKey(SignView::kDayKey));
  EXPECT_TRUE(Open(0));
  EXPECT_FALSE(Marked(0));
  EXPECT_FALSE(Marked(1));
}

TEST_F(SignViewTest, OnlineRowCatchesUpOnStoredTimeAndClaimsOneRewardPerTarget) {
  platform::Prefs().SetInt("OnlineOftenTotalSeconds", 12 * 60);
  platform::Prefs().SetInt(SignView::kAMClaimIndexKey, 1);
  Build("2027-05-01 12:00:00");
  Show();
  // Targets 5 and 10 pass at once; the first reward was claimed in an earlier run.
  EXPECT_EQ(view->_targetMins, 15);
  EXPECT_TRUE(platform::Tweens::IsTweening(view->_amImg[1].Get()));
  EXPECT_FALSE(platform::Tweens::IsTweening(view->_amImg[0].Get()));
  EXPECT_EQ(view->_orderText->text.substr(0, 2), "2m");
  ASSERT_TRUE(view->_amClaimBtn->node()->ActiveSelf());
  backend->PressNode(view->_amClaimBtn->node());
  ASSERT_TRUE(receiptView->ActiveSelf());
  EXPECT_EQ(Velnora::CashOutManger::CurrencyType, "Amazon");
  EXPECT_EQ(Velnora::CashOutManger::CurrencyState, "OnlineAM");
  receiptView->SetActive(false);
  Finish(true);
  backend->Advance(0.5);
  EXPECT_EQ(platform::Prefs().GetInt(SignView::kAMClaimIndexKey), 2);
  EXPECT_FALSE(view->_amClaimBtn->node()->ActiveSelf());
  // Before 15 minutes a press opens nothing.
  view->_amClaimBtn->node()->SetActive(true);
  backend->PressNode(view->_amClaimBtn->node());
  EXPECT_FALSE(receiptView->ActiveSelf());
}

TEST_F(SignViewTest, TheFourthOnlineRewardRestartsTheCycleFromZero) {
  Build("2027-05-02 12:00:00");
  Show();
  // Show has already used half a second of the five minutes.
  EXPECT_EQ(view->_orderText->text, "4m59s");
  backend->PressNode(view->_amClaimBtn->node());  // hidden: nothing
  EXPECT_FALSE(receiptView->ActiveSelf());
  for (int reward = 0; reward < SignView::kOnlineRewards; ++reward) {
    SCOPED_TRACE(reward);
    // Each round adds another five minutes, enough to reach the next target. The short waits in
    // between only push the total slightly past it.
    backend->Advance(5 * 60);
    ASSERT_TRUE(view->_amClaimBtn->node()->ActiveSelf());
    backend->PressNode(view->_amClaimBtn->node());
    ASSERT_TRUE(receiptView->ActiveSelf());
    receiptView->SetActive(false);
    Finish(true);
    backend->Advance(0.2);
  }
  // Reading 0 with a default of -1 proves that the index was written back to 0. The online time
  // restarts with it, so the target is 5 again and two seconds later the text starts with "4m".
  EXPECT_EQ(platform::Prefs().GetInt(SignView::kAMClaimIndexKey, -1), 0);
  EXPECT_EQ(view->_targetMins, 5);
  backend->Advance(2);
  EXPECT_TRUE(view->_isOrderTime);
  EXPECT_EQ(view->_orderText->text.substr(0, 2), "4m");
}

// Once today is claimed the claim's place says when the next claim opens, counting down on the
// module's clock, and at the next local midnight the next day opens on the screen still showing.
TEST_F(SignViewTest, AfterTodaysClaimTheScreenCountsDownToTheNextDayAndOpensIt) {
  Build("2027-06-10 21:30:00");
  Show();
  EXPECT_FALSE(view->_nextClaimText->node()->ActiveSelf());
  ClaimToday(true);
  ASSERT_TRUE(view->_nextClaimText->node()->ActiveSelf());
  EXPECT_EQ(view->_nextClaimText->text, "Next daily reward in 2h29m59s");
  backend->Advance(60);
  EXPECT_EQ(view->_nextClaimText->text, "Next daily reward in 2h28m59s");
  // Shown again the same day: the same countdown in the claim's place.
  Show();
  EXPECT_FALSE(ClaimShown());
  EXPECT_EQ(view->_nextClaimText->text.substr(0, 24), "Next daily reward in 2h2");
  Skip(2 * 3600 + 28 * 60);  // 23:59:3x
  EXPECT_FALSE(ClaimShown());
  backend->Advance(60);  // past midnight, the screen still open
  EXPECT_TRUE(ClaimShown());
  EXPECT_TRUE(Open(1));
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(view->_nextClaimText->node()->ActiveSelf());
}
