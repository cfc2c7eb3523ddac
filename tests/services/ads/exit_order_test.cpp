// At exit the advert bridge can end before the advert policy that listens to it (the facade was
// made first, so it ends last): the policy's end must not reach for the bridge then.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ads/scripted_ad_bridge.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_tarvo.h"

namespace {

using Velnora::Ad::CAd;
using Velnora::Ad::CAdTarvo;

void FacadeFirstThenTheBridgeThenExit() {
  CAd& facade = CAd::instance();
  platform::AdBridge::Install(std::make_unique<platform::ScriptedAdBridge>());
  auto policy = std::make_unique<CAdTarvo>();
  platform::AdBridge& bridge = platform::AdBridge::Current();
  bridge.SetRewardedVideoListener(policy.get());
  bridge.SetInterstitialListener(policy.get());
  bridge.SetBannerListener(policy.get());
  facade.ad = std::move(policy);
  std::exit(0);
}

TEST(AdExitOrderTest, ThePolicyEndingAfterTheBridgeLeavesItAlone) {
  // A fresh process for the statement, so the order in which the process-wide objects are made is
  // this test's own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FacadeFirstThenTheBridgeThenExit(), ::testing::ExitedWithCode(0), "");
}

TEST(AdExitOrderTest, ThePolicyUnregistersFromALiveBridge) {
  platform::AdBridge::Install(std::make_unique<platform::ScriptedAdBridge>());
  platform::AdBridge& bridge = platform::AdBridge::Current();
  {
    CAdTarvo policy;
    bridge.SetRewardedVideoListener(&policy);
    bridge.SetBannerListener(&policy);
  }
  EXPECT_EQ(bridge.RewardedListener(), nullptr);
  EXPECT_EQ(bridge.BannerAdListener(), nullptr);
  EXPECT_NE(platform::AdBridge::Existing(), nullptr);

  platform::AdBridge::Install(nullptr);
}

}  // namespace
