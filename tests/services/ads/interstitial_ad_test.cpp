// Interstitials and the paced interstitial on the scripted bridge.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/store/preference_store.h"
#include "services/ads/c_ad.h"

namespace adtest {
namespace {

using Velnora::Ad::CAd;
using Placement = std::pair<std::string, std::string>;

class InterstitialAdTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    CAd::instance().Init();
    // Drops the events that Init reports, so EventNames holds just what the test caused.
    analytics->Clear();
  }
  // Valid after Init, which creates the policy, and until Shutdown.
  Velnora::Ad::CAdBase& Ad() { return *CAd::instance().ad; }
};

// A caller may wait for the close action to continue its flow, so a missing advert has to run it
// too, here synchronously and with no retry delay.
TEST_F(InterstitialAdTest, WithoutAnInterstitialTheCloseRunsBeforeTheCallReturns) {
  Outcomes o;
  Ad().ShowInterstitialAd("PayPal", "FreePP", o.Close());
  EXPECT_EQ(o.close, 1);
  EXPECT_TRUE(bridge->InterstitialShows().empty());
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"C_Ad_Interstitial_WillDidShow", "C_Ad_Interstitial_Show_NoAd"}));
  EXPECT_EQ(Placements("C_Ad_Interstitial_Show_NoAd").at(0), (Placement{"PayPal", "FreePP"}));
  // A plain interstitial request raises the paced counter as well, even when nothing is shown.
  EXPECT_EQ(Ad().showAdAnywayNum, 1);
}

TEST_F(InterstitialAdTest, AShownInterstitialClosesOnceAndStampsTheLastAdvertTime) {
  Outcomes o;
  // Init has just stamped the current time. Moving the stored time back an hour makes the new
  // stamp differ from `before`, even if both fall in the same second.
  SetLastAdSecondsAgo(3600);
  const std::string before = platform::Prefs().GetString("VELNORA_AD_LAST_TIME_KEY");
  bridge->SetInterstitialLoaded(true);
  Ad().ShowInterstitialAd("iPhone12", "Spin", o.Close());
  ASSERT_EQ(bridge->InterstitialShows().size(), 1u);
  EXPECT_EQ(bridge->InterstitialShows()[0].entryName, "Spin");
  // With an advert on screen the action waits for the close event.
  EXPECT_EQ(o.close, 0);
  bridge->InterstitialShown();
  bridge->InterstitialClicked();
  bridge->InterstitialClosed();
  // The repeated close must not run the action again.
  bridge->InterstitialClosed();
  EXPECT_EQ(o.close, 1);
  EXPECT_NE(platform::Prefs().GetString("VELNORA_AD_LAST_TIME_KEY"), before);
  // The fresh stamp is less than ten seconds old, so the time check does not pass.
  EXPECT_FALSE(Ad().checkAdTimeOut());
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"C_Ad_Interstitial_WillDidShow", "C_Ad_Interstitial_Show_Succed",
                                      "C_Ad_Interstitial_Clicked"}));
  for (const char* name :
       {"C_Ad_Interstitial_WillDidShow", "C_Ad_Interstitial_Show_Succed", "C_Ad_Interstitial_Clicked"})
    EXPECT_EQ(Placements(name).at(0), (Placement{"iPhone12", "Spin"})) << name;
}

// Each show has its own id, and a close is matched to the request that is current. Without that
// match, the late close of the first advert would run the second caller's action while its advert
// is still up.
TEST_F(InterstitialAdTest, AReplacedInterstitialsCloseIsDropped) {
  Outcomes first, second;
  bridge->SetInterstitialLoaded(true);
  Ad().ShowInterstitialAd("", "", first.Close());
  const uint64_t firstShow = bridge->InterstitialShows().back().id;
  bridge->SetInterstitialLoaded(true);
  Ad().ShowInterstitialAd("", "", second.Close());
  bridge->InterstitialClosed(firstShow);
  EXPECT_EQ(first.close + second.close, 0);
  // Without an id the close goes to the second show. The first request's action stays unrun for
  // good, since a replaced request gets no outcome.
  bridge->InterstitialClosed();
  EXPECT_EQ(first.close, 0);
  EXPECT_EQ(second.close, 1);
}

TEST_F(InterstitialAdTest, PacedRequestsOneToThreeCloseAtOnceAndTheFourthShows) {
  // A minute is well past the ten-second limit, so the time check does not hold these requests
  // back.
  SetLastAdSecondsAgo(60);
  Ad().AD_Random = 1.0;  // the random draw always passes: only the counter decides here
  bridge->SetInterstitialLoaded(true);
  // The counter rises before it is tested: requests one to three leave it at 1, 2 and 3 and are
  // turned away with an immediate close, although an advert is loaded. The fourth makes it 4 and
  // goes through, and the interstitial request it starts makes it 5.
  for (int i = 1; i <= 3; ++i) {
    Outcomes o;
    Ad().ShowAdAnyway("", "", o.Close());
    EXPECT_EQ(o.close, 1) << "request " << i;
    EXPECT_TRUE(bridge->InterstitialShows().empty()) << "request " << i;
    EXPECT_EQ(Ad().showAdAnywayNum, i);
  }
  Outcomes fourth;
  Ad().ShowAdAnyway("", "", fourth.Close());
  ASSERT_EQ(bridge->InterstitialShows().size(), 1u);
  EXPECT_EQ(fourth.close, 0);
  EXPECT_EQ(Ad().showAdAnywayNum, 5);  // one for the paced request, one for the interstitial
  bridge->InterstitialClosed();
  EXPECT_EQ(fourth.close, 1);
  // The paced event is reported for the three held-back requests too, not just for the one that
  // showed.
  EXPECT_EQ(Placements("C_Ad_showAdAnyway").size(), 4u);
}

TEST_F(InterstitialAdTest, TheRandomDrawCanHoldBackAPacedInterstitial) {
  SetLastAdSecondsAgo(60);
  // Past the counter's threshold and, with the time set above, past the time limit, so the draw
  // alone decides.
  Ad().showAdAnywayNum = 10;
  bridge->SetInterstitialLoaded(true);
  Ad().AD_Random = 0.0;  // no draw is below 0
  Outcomes o;
  Ad().ShowAdAnyway("", "", o.Close());
  EXPECT_EQ(o.close, 1);
  EXPECT_TRUE(bridge->InterstitialShows().empty());
}

TEST_F(InterstitialAdTest, WithinTenSecondsOfTheLastAdvertOnlyTheReplayPositionShows) {
  // The policy was made just now: its construction stamped the last advert time.
  Ad().showAdAnywayNum = 10;
  // With the counter at 10 and a draw that passes, the time limit is the one gate left.
  Ad().AD_Random = 1.0;
  bridge->SetInterstitialLoaded(true);
  Outcomes replay, game;
  Ad().ShowAdAnyway("Game", "Replay", game.Close());
  // Being held back still runs the close action, so the caller can go on.
  EXPECT_EQ(game.close, 1);
  EXPECT_TRUE(log->Contains("Velnora CAdTarvo checkAdTimeOut Bennn"));
  EXPECT_TRUE(bridge->InterstitialShows().empty());
  // Same moment, same counter: the position "C_Replay" is what lets this one through. The match is
  // on that exact string, as "Replay" above was refused.
  Ad().ShowAdAnyway("Game", "C_Replay", replay.Close());
  ASSERT_EQ(bridge->InterstitialShows().size(), 1u);
  EXPECT_EQ(bridge->InterstitialShows()[0].entryName, "C_Replay");
  EXPECT_EQ(replay.close, 0);
  EXPECT_EQ(Placements("C_Ad_showAdAnyway"),
            (std::vector<Placement>{{"Game", "Replay"}, {"Game", "C_Replay"}}));
}

// Neither the counter, still below four on a new policy, nor the time stamped by Init holds this
// position back.
TEST_F(InterstitialAdTest, TheReplayPositionBypassesTheCounterOnTheFirstRequest) {
  Outcomes o;
  Ad().ShowAdAnyway("", "C_Replay", o.Close());
  // No interstitial is loaded: requested, then closed at once as a missing one.
  EXPECT_EQ(o.close, 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"C_Ad_showAdAnyway", "C_Ad_Interstitial_WillDidShow",
                                                    "C_Ad_Interstitial_Show_NoAd"}));
}

// Taking a bad value as now gives a distance of zero, so the check does not pass and a paced
// advert is held back rather than shown too early.
TEST_F(InterstitialAdTest, AStoredTimeThatDoesNotParseCountsAsNow) {
  for (const char* stored : {"", "yesterday", "2024-13-45 99:99:99"}) {
    platform::Prefs().SetString("VELNORA_AD_LAST_TIME_KEY", stored);
    EXPECT_FALSE(Ad().checkAdTimeOut()) << stored;
  }
  // One second over the ten-second limit.
  SetLastAdSecondsAgo(11);
  EXPECT_TRUE(Ad().checkAdTimeOut());
  SetLastAdSecondsAgo(-3600);  // a clock set back: the distance counts, not its sign
  EXPECT_TRUE(Ad().checkAdTimeOut());
}

TEST_F(InterstitialAdTest, BannerReportsCarryTheirPlacement) {
  Ad().ShowBannerAd("Game", "Bottom");
  Ad().ShowBannerAd("", "");
  // The impression carries no placement of its own, so the report uses the one from the latest
  // ShowBannerAd call. HideBannerAd reports the placement it is given.
  bridge->BannerImpression();
  bridge->BannerClick();
  Ad().HideBannerAd("Game", "Bottom");
  EXPECT_EQ(Placements("C_Ad_Banner_Load_Succed"), (std::vector<Placement>{{"Game", "Bottom"}, {"", ""}}));
  EXPECT_EQ(Placements("C_Ad_Banner_Show_Succed"), (std::vector<Placement>{{"", ""}}));
  EXPECT_EQ(Placements("C_Ad_Banner_DidHide"), (std::vector<Placement>{{"Game", "Bottom"}}));
  // Two loads, one impression and one hide make four; the banner click reports nothing.
  EXPECT_EQ(EventNames().size(), 4u);
}

}  // namespace
}  // namespace adtest
