// Rewarded adverts on the scripted bridge: one outcome per request, the retry, replacement.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_tarvo.h"
#include "util/tips/tips_view.h"
#include "util/tips/tips_view_layout.h"

namespace adtest {
namespace {

using Outcome = platform::ScriptedAdBridge::RewardedOutcome;
using Velnora::Ad::CAd;

class RewardedAdTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Built before the first request, because requests turn the loading display on and off and
    // Loading reads it through the shared instance.
    Velnora::ToolUtil::BuildTipsView(nullptr);
    CAd::instance().Init();
    analytics->Clear();
  }
  Velnora::Ad::CAdBase& Ad() { return *CAd::instance().ad; }
  void Request(Outcomes& o, const std::string& scenes = "PayPal", const std::string& position = "FreePP") {
    // The three actions capture `o` by reference, so it must live until the request has ended or
    // been replaced.
    Ad().ShowRewardAd(scenes, position, o.Success(), o.Fail(), o.NoAd());
  }
  static bool Loading() { return Velnora::ToolUtil::TipsView::Instance()->IsLoading(); }
};

TEST_F(RewardedAdTest, EachOutcomeRunsItsOneActionAndReportsItsEvents) {
  // What one way of ending an advert must produce: how often each action ran, and the exact events
  // in order.
  struct Case {
    Outcome outcome;
    int success, fail, noAd;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {Outcome::Watched,
       1,
       0,
       0,
       {"C_Ad_Rewarded_WillDidShow", "C_Ad_Rewarded_Show_Succed", "C_Ad_Rewarded_Reward"}},
      {Outcome::Skipped,
       0,
       1,
       0,
       {"C_Ad_Rewarded_WillDidShow", "C_Ad_Rewarded_Show_Succed", "C_Ad_Rewarded_Skip"}},
      {Outcome::Failed, 0, 0, 1, {"C_Ad_Rewarded_WillDidShow", "C_Ad_Rewarded_Show_Error"}},
  };
  // The cases share one policy, so anything left over from one advert would show up in the counts
  // or events of the next.
  for (const auto& c : cases) {
    analytics->Clear();
    Outcomes o;
    bridge->SetRewardedLoaded(true);
    Request(o, "Sign", "SignClaimX3");
    EXPECT_TRUE(Loading());
    // Stops here if nothing was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(bridge->RewardedShows().empty());
    EXPECT_EQ(bridge->RewardedShows().back().entryName, "SignClaimX3");
    bridge->FinishRewarded(c.outcome);
    // Late and repeated events of the same advert change nothing.
    bridge->RewardedReward();
    bridge->RewardedClosed();
    bridge->RewardedPlayFail(3, "late");
    // Passes the five-second mark, so a retry still pending after a successful show would be
    // noticed.
    backend->Advance(6);
    EXPECT_EQ(o.success, c.success);
    EXPECT_EQ(o.fail, c.fail);
    EXPECT_EQ(o.noAd, c.noAd);
    EXPECT_FALSE(Loading());
    // The exact match also proves that the late reward, close and failure reported nothing more.
    EXPECT_EQ(EventNames(), c.events);
    for (const auto& placement : Placements(c.events.back()))
      EXPECT_EQ(placement, (std::pair<std::string, std::string>{"Sign", "SignClaimX3"}));
  }
}

TEST_F(RewardedAdTest, NoAdvertAfterTheRetryRunsNoAdOnceAfterFiveSeconds) {
  Outcomes o;
  Request(o);
  // 4.9 s is just short of the retry and 5.1 s just past it. Until then the request stays open and
  // the loading display stays on.
  backend->Advance(4.9);
  EXPECT_EQ(o.Rewarded(), 0);
  EXPECT_TRUE(Loading());
  backend->Advance(0.2);
  EXPECT_EQ(o.noAd, 1);
  EXPECT_EQ(o.Rewarded(), 1);
  EXPECT_TRUE(bridge->RewardedShows().empty());
  EXPECT_FALSE(Loading());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"C_Ad_Rewarded_WillDidShow", "C_Ad_Rewarded_Show_NoAd"}));
  EXPECT_EQ(Placements("C_Ad_Rewarded_Show_NoAd").at(0),
            (std::pair<std::string, std::string>{"PayPal", "FreePP"}));
}

TEST_F(RewardedAdTest, AnAdvertLoadedWithinFiveSecondsIsShownByTheRetry) {
  Outcomes o;
  Request(o, "Game", "Prop");
  backend->Advance(3);
  // Becoming available at 3 s does not show the advert by itself. The request waits for its retry
  // at 5 s, which the next 2.1 s reach.
  bridge->SetRewardedLoaded(true);
  EXPECT_TRUE(bridge->RewardedShows().empty());
  backend->Advance(2.1);
  ASSERT_EQ(bridge->RewardedShows().size(), 1u);
  EXPECT_EQ(bridge->RewardedShows()[0].entryName, "Prop");
  bridge->FinishRewarded(Outcome::Watched);
  // The retry has done its work, so no late no-advert outcome may follow the paid one.
  backend->Advance(10);
  EXPECT_EQ(o.success, 1);
  EXPECT_EQ(o.noAd, 0);
  EXPECT_EQ(o.Rewarded(), 1);
}

// A reward is remembered until the advert closes, and that memory must start afresh with the next
// request. If it stayed set, the second player would be paid for a skipped advert.
TEST_F(RewardedAdTest, ACloseWithoutRewardSkipsEvenAfterAnEarlierReward) {
  Outcomes first, second;
  bridge->SetRewardedLoaded(true);
  Request(first);
  bridge->FinishRewarded(Outcome::Watched);
  bridge->SetRewardedLoaded(true);
  Request(second);
  bridge->FinishRewarded(Outcome::Skipped);
  EXPECT_EQ(first.success, 1);
  EXPECT_EQ(first.Rewarded(), 1);
  EXPECT_EQ(second.fail, 1);
  EXPECT_EQ(second.Rewarded(), 1);
}

TEST_F(RewardedAdTest, TwoRequestsWithoutAdvertsRunOnlyTheSecondNoAdOnce) {
  Outcomes first, second;
  Request(first);
  // The retries fall due at 5 s for the first request and 6 s for the second, both inside the 11 s
  // played here. The first finds that its request is no longer current and is dropped with a log
  // line, so the second gets a single outcome from its own retry.
  backend->Advance(1);
  Request(second);
  backend->Advance(10);
  EXPECT_EQ(first.Rewarded(), 0);
  EXPECT_EQ(second.noAd, 1);
  EXPECT_EQ(second.Rewarded(), 1);
  EXPECT_TRUE(log->Contains("retry of a replaced request; dropped"));
}

// Overlapping adverts are told apart by show id. Without it, the first advert's reward and close
// would pay the second request before its own advert had run.
TEST_F(RewardedAdTest, TheEventsOfAReplacedRequestsAdvertAreDropped) {
  Outcomes first, second;
  bridge->SetRewardedLoaded(true);
  Request(first);
  const uint64_t firstShow = bridge->RewardedShows().back().id;
  bridge->RewardedPlayStart(firstShow);
  // The reward alone pays nothing; payment waits for the close.
  bridge->RewardedReward(firstShow);
  // A second request while the first advert is still on screen.
  bridge->SetRewardedLoaded(true);
  Request(second, "PayPal", "FlyPP");
  const uint64_t secondShow = bridge->RewardedShows().back().id;
  ASSERT_NE(firstShow, secondShow);
  bridge->RewardedClosed(firstShow);  // the first advert's close: no credit for anyone
  EXPECT_EQ(first.Rewarded() + second.Rewarded(), 0);
  // The second advert's own run decides the second request, once; its reward is not inherited.
  bridge->RewardedPlayStart(secondShow);
  // Closed without a reward of its own, so the second request ends as a skip even though the first
  // advert had earned one.
  bridge->RewardedClosed(secondShow);
  EXPECT_EQ(second.fail, 1);
  EXPECT_EQ(second.success, 0);
  EXPECT_EQ(first.Rewarded(), 0);
  EXPECT_EQ(Placements("C_Ad_Rewarded_Skip").at(0), (std::pair<std::string, std::string>{"PayPal", "FlyPP"}));
}

// An action may call back into ShowRewardAd while the policy is still handling the first advert's
// close. The first request must therefore be let go before its action runs, or clearing it
// afterwards would wipe out the new one.
TEST_F(RewardedAdTest, AnActionMayStartTheNextRequest) {
  Outcomes second;
  int firstSuccess = 0;
  bridge->SetRewardedLoaded(true);
  Ad().ShowRewardAd(
      "", "",
      [&] {
        ++firstSuccess;
        bridge->SetRewardedLoaded(true);
        Ad().ShowRewardAd("", "", second.Success(), second.Fail(), second.NoAd());
      },
      nullptr, nullptr);
  bridge->FinishRewarded(Outcome::Watched);
  EXPECT_EQ(firstSuccess, 1);
  // The new request is open and its advert shown, but what remained of the first advert's handling
  // has not settled it.
  EXPECT_EQ(second.Rewarded(), 0);
  ASSERT_EQ(bridge->RewardedShows().size(), 2u);
  bridge->FinishRewarded(Outcome::Watched);
  // Still 1: finishing the second advert runs the second request's action, not the first one
  // again.
  EXPECT_EQ(firstSuccess, 1);
  EXPECT_EQ(second.success, 1);
}

TEST_F(RewardedAdTest, ClicksAreReportedWithTheRewardedPlacement) {
  Outcomes o;
  bridge->SetRewardedLoaded(true);
  Request(o, "CurrencyConditionView", "RefreshAdvertising");
  bridge->RewardedPlayStart();
  bridge->RewardedClicked();
  EXPECT_EQ(
      Placements("C_Ad_Rewarded_Clicked"),
      (std::vector<std::pair<std::string, std::string>>{{"CurrencyConditionView", "RefreshAdvertising"}}));
  // A click is reported but is no outcome, so the request stays open.
  EXPECT_EQ(o.Rewarded(), 0);
}

}  // namespace
}  // namespace adtest
