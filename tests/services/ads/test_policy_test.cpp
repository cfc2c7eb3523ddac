// The test policy: adverts on the TestAdView panel, pressed through the headless backend.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/core/settings.h"
#include "platform/engine/node.h"
#include "redeem/jex_api.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_velnora.h"
#include "services/ads/test_ad_view.h"
#include "util/tips/tips_view_layout.h"

namespace adtest {
namespace {

using Velnora::Ad::CAd;

class TestPolicyTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Velnora::ToolUtil::BuildTipsView(nullptr);
    // The setting has to be in place before Init, which leaves the chosen policy in CAd's ad
    // pointer; if that is another class, the cast yields null and the assertion stops the test.
    platform::Settings::Current().Set("ads.policy", "test");
    CAd::instance().Init();
    policy = dynamic_cast<Velnora::Ad::CAdVelnora*>(CAd::instance().ad.get());
    ASSERT_NE(policy, nullptr);
    // Drops what start-up reported, so the exact event list checked below begins with the first
    // advert.
    analytics->Clear();
  }
  Velnora::Ad::CAdVelnora* policy = nullptr;
};

TEST_F(TestPolicyTest, TheSuccessAndSkipButtonsEndTheRewardedRequest) {
  Outcomes watched, skipped;
  policy->ShowRewardAd("Game", "Prop", watched.Success(), watched.Fail(), watched.NoAd());
  auto* view = policy->View();
  ASSERT_TRUE(view->IsOpen());
  EXPECT_TRUE(view->SuccessButton()->ActiveInHierarchy());
  EXPECT_FALSE(view->CloseButton()->ActiveInHierarchy());
  backend->PressNode(view->SuccessButton());
  EXPECT_EQ(watched.success, 1);
  EXPECT_EQ(watched.Rewarded(), 1);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(JexNS::JexApi::GetShowAdNumber(), 1);

  // Rewarded() reads 1 on both paths, so success and fail are what tell them apart, and the show
  // number stays at 1 because a skip does not add to it.
  policy->ShowRewardAd("Game", "Prop", skipped.Success(), skipped.Fail(), skipped.NoAd());
  backend->PressNode(view->FailButton());
  EXPECT_EQ(skipped.fail, 1);
  EXPECT_EQ(skipped.Rewarded(), 1);
  EXPECT_EQ(JexNS::JexApi::GetShowAdNumber(), 1);
  // The whole list is compared: both requests send the same two show events and differ only in the
  // last, Reward or Skip.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"C_Ad_Rewarded_WillDidShow", "C_Ad_Rewarded_Show_Succed",
                                                    "C_Ad_Rewarded_Reward", "C_Ad_Rewarded_WillDidShow",
                                                    "C_Ad_Rewarded_Show_Succed", "C_Ad_Rewarded_Skip"}));
  EXPECT_TRUE(log->Contains("Velnora CAdVelnora SDK_ShowRewardAd------------"));
}

TEST_F(TestPolicyTest, PacedInterstitialsAlwaysShowAndCloseThroughTheCloseButton) {
  Outcomes o;
  policy->ShowAdAnyway("", "", o.Close());
  auto* view = policy->View();
  ASSERT_TRUE(view->IsOpen());
  EXPECT_FALSE(view->SuccessButton()->ActiveInHierarchy());
  EXPECT_EQ(o.close, 0);
  backend->PressNode(view->CloseButton());
  EXPECT_EQ(o.close, 1);
  EXPECT_FALSE(view->IsOpen());
  // The panel takes the place of the ad bridge, so no interstitial may reach the bridge, yet the
  // placement is still reported once.
  EXPECT_TRUE(bridge->InterstitialShows().empty());
  EXPECT_EQ(Placements("C_Ad_showAdAnyway").size(), 1u);
}

}  // namespace
}  // namespace adtest
