// A player's rewarded advert end to end on the desktop network: watched, skipped, unavailable.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/core/settings.h"
#include "platform/engine/node.h"
#include "services/ads/c_ad.h"
#include "util/tips/tips_view_layout.h"

namespace adtest {
namespace {

using Velnora::Ad::CAd;

class DesktopNetworkFlowTest : public AdsTest {
 protected:
  // Call once, before Request: it makes the policy that Request dereferences. The settings are
  // written before the network is built, so they are in place whenever it reads them.
  void Start(const char* fillRate) {
    platform::Settings::Current().Set("ads.fill_rate", fillRate);
    platform::Settings::Current().Set("ads.length_seconds", "3");
    auto desktop = std::make_unique<platform::DesktopAdNetwork>();
    network = desktop.get();
    // Replaces the fixture's scripted bridge, so these tests drive `network` and leave `bridge`
    // alone. It comes before Init, which registers the policy with the current bridge.
    platform::AdBridge::Install(std::move(desktop));
    Velnora::ToolUtil::BuildTipsView(nullptr);
    CAd::instance().Init();
    backend->Advance(1.5);  // the first adverts load
  }
  void Request(Outcomes& o) {
    CAd::instance().ad->ShowRewardAd("Game", "Prop", o.Success(), o.Fail(), o.NoAd());
  }
  platform::Node* CloseButton() const { return network->RewardedOverlay()->Find("Card/CloseButton"); }
  platform::DesktopAdNetwork* network = nullptr;
};

TEST_F(DesktopNetworkFlowTest, WatchedToTheEndPaysOnClose) {
  Start("1");
  Outcomes o;
  Request(o);
  ASSERT_NE(network->RewardedOverlay(), nullptr);
  // 3.5 s outlasts the 3 s advert, yet nothing is paid until the close button is pressed.
  backend->Advance(3.5);
  EXPECT_EQ(o.Rewarded(), 0);
  backend->PressNode(CloseButton());
  EXPECT_EQ(o.success, 1);
  EXPECT_EQ(o.Rewarded(), 1);
}

TEST_F(DesktopNetworkFlowTest, ClosedEarlyIsASkip) {
  Start("1");
  Outcomes o;
  Request(o);
  // 1 s into a 3 s advert, so the close counts as a skip. The further 5 s show that no second
  // outcome follows.
  backend->Advance(1.0);
  backend->PressNode(CloseButton());
  backend->Advance(5);
  EXPECT_EQ(o.fail, 1);
  EXPECT_EQ(o.Rewarded(), 1);
}

TEST_F(DesktopNetworkFlowTest, WithNoFillTheRequestEndsWithoutAdvertAfterTheRetry) {
  Start("0");
  Outcomes o;
  Request(o);
  EXPECT_EQ(network->RewardedOverlay(), nullptr);
  // Just past the five-second retry, which finds no advert either.
  backend->Advance(5.1);
  EXPECT_EQ(o.noAd, 1);
  EXPECT_EQ(o.Rewarded(), 1);
}

}  // namespace
}  // namespace adtest
