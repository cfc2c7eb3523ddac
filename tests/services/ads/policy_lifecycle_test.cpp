// The facade, the policy's set-up, the watched-advert bookkeeping, the banner component.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "cashout/cash_out_instance.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/native/native_plugin.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_store.h"
#include "services/ads/banner_view.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_tarvo.h"
#include "util/message_center.h"

namespace adtest {
namespace {

using Outcome = platform::ScriptedAdBridge::RewardedOutcome;
using Velnora::Ad::CAd;
using Velnora::ToolUtil::MessageCenter;

// Stands in for the device plugin and writes each call's name to a vector owned by the test. The
// vector must outlive the installed plugin, which holds it by reference.
class RecordingPlugin : public platform::NativePlugin {
 public:
  explicit RecordingPlugin(std::vector<std::string>& calls) : _calls(calls) {}
  // The comma operator runs Note first and then returns the string on its right.
  std::string GetCountry() override { return Note("getCountry"), "BR"; }
  std::string GetISO3Country() override { return Note("getISO3Country"), "BRA"; }
  void NavigateToMarket() override { Note("navigateToMarket"); }
  void ShareApp() override { Note("shareApp"); }
  void VibrateShort() override { Note("vibrateShort"); }
  void VibrateLong() override { Note("vibrateLong"); }

 private:
  void Note(const char* call) { _calls.push_back(call); }
  std::vector<std::string>& _calls;
};

class PolicyLifecycleTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    platform::NativePlugin::Install(std::make_unique<RecordingPlugin>(pluginCalls));
  }
  void TearDown() override {
    // Uninstalled while `pluginCalls` still exists, because the plugin keeps a reference to it.
    platform::NativePlugin::Install(nullptr);
    AdsTest::TearDown();
  }
  std::vector<std::string> pluginCalls;
};

TEST_F(PolicyLifecycleTest, InitRegistersTheListenersAndShowsTheBannerAfterFifteenSeconds) {
  CAd::instance().Init();
  // The facade stores the base type; the cast proves which policy Init made and gives the address
  // to compare with the registered listeners.
  auto* policy = dynamic_cast<Velnora::Ad::CAdTarvo*>(CAd::instance().ad.get());
  ASSERT_NE(policy, nullptr);
  EXPECT_TRUE(CAd::instance().isOK);
  EXPECT_EQ(bridge->RewardedListener(), policy);
  EXPECT_EQ(bridge->InterstitialAdListener(), policy);
  EXPECT_EQ(bridge->BannerAdListener(), policy);
  EXPECT_TRUE(log->Contains("Velnora CAdBase CAdBase"));
  EXPECT_TRUE(log->Contains("Velnora CAdTarvoInit"));
  EXPECT_TRUE(log->Contains("Velnora CAdTarvoSDK_Attribution Listener------------"));
  // The country event is built from the plugin's answer, "BR", and Init asks the plugin for
  // nothing else.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"C_Init", "Country_BR"}));
  EXPECT_EQ(pluginCalls, (std::vector<std::string>{"getCountry"}));
  EXPECT_TRUE(platform::Prefs().HasKey("VELNORA_AD_LAST_TIME_KEY"));
  // 14.9 s and then 0.2 s more bracket the fifteen-second delay: no banner before it, one after.
  backend->Advance(14.9);
  EXPECT_TRUE(bridge->BannerShows().empty());
  backend->Advance(0.2);
  EXPECT_EQ(bridge->BannerShows(), (std::vector<platform::BannerPosition>{platform::BannerPosition::Bottom}));

  // A second Init must keep the existing policy. A new one would leave callers with a dead pointer
  // and start a second banner delay.
  CAd::instance().Init();
  EXPECT_EQ(CAd::instance().ad.get(), policy);
  EXPECT_TRUE(log->Contains("Init already done; ignored"));
  CAd::instance().Shutdown();
  // `policy` is dangling from here on, so just the bridge is asked.
  EXPECT_EQ(bridge->RewardedListener(), nullptr);
}

// Two delayed actions are pending when the policy goes: the five-second retry of the rewarded
// request, as no advert is loaded, and the fifteen-second banner. Advancing 20 s passes both;
// neither may run a caller's action or show a banner.
TEST_F(PolicyLifecycleTest, APolicyGoneBeforeItsDelayedActionsIsNotTouchedByThem) {
  CAd::instance().Init();
  Outcomes o;
  CAd::instance().ad->ShowRewardAd("", "", o.Success(), o.Fail(), o.NoAd());
  CAd::instance().Shutdown();
  backend->Advance(20);
  EXPECT_EQ(o.Rewarded(), 0);
  EXPECT_TRUE(bridge->BannerShows().empty());
}

// These facade calls work without Init, as they need no policy.
TEST_F(PolicyLifecycleTest, TheFacadeForwardsToTheNativePluginAndAsksForAReviewOnce) {
  EXPECT_EQ(CAd::instance().getISO3Country(), "BRA");
  EXPECT_TRUE(log->Contains("Velnora CAd getISO3Country BRA"));
  CAd::instance().AskForReviewNow();
  // The second ask reaches the plugin no more. Of the two "navigateToMarket" entries expected
  // below, the first comes from the first ask and the last from the direct call.
  CAd::instance().AskForReviewNow();
  CAd::instance().vibrateShort();
  CAd::instance().vibrateLong();
  CAd::instance().shareApp();
  CAd::instance().navigateToMarket();
  EXPECT_EQ(pluginCalls, (std::vector<std::string>{"getISO3Country", "navigateToMarket", "vibrateShort",
                                                   "vibrateLong", "shareApp", "navigateToMarket"}));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ISO3Country_BRA"}));
}

// The caller's reward action runs first, then the counters rise, then the listeners are told. A
// listener therefore reads counts that already include this advert, while the reward action still
// reads the old ones.
TEST_F(PolicyLifecycleTest, AWatchedAdvertIsCreditedBeforeItsCountersAndMessages) {
  CAd::instance().Init();
  const std::string dayA = "CashShowADKeys2024-05-01 10:00:00";
  const std::string dayB = "CashShowADKeys2024-05-02 10:00:00";
  // The stored value is a list of tags separated by a blank line, and each tag is itself the key
  // of a counter. Day A starts at 4 and day B has no counter yet, which reads as 0.
  platform::Prefs().SetString("CashShowADKeys", dayA + "\n\n" + dayB);
  JexNS::JexStore::SetInt(dayA, 4);
  std::vector<std::string> order;
  // Records the step together with the counters as they stand at that moment, so one string proves
  // both order and timing. It needs the policy, so Init comes first.
  auto snapshot = [&](const std::string& step) {
    order.push_back(step + " shown=" + std::to_string(JexNS::JexApi::GetShowAdNumber()) +
                    " a=" + std::to_string(CAd::instance().ad->getShowAdTimeByTag(dayA)) +
                    " b=" + std::to_string(CAd::instance().ad->getShowAdTimeByTag(dayB)));
  };
  auto onOrder = [&](const Velnora::ToolUtil::MessageEntity*) { snapshot("AddOrderDeliveryShowAD"); };
  auto onTime = [&](const Velnora::ToolUtil::MessageEntity*) { snapshot("IsTimeType"); };
  MessageCenter::AddMsgListener("AddOrderDeliveryShowAD",
                                Velnora::ToolUtil::DelMessageDelivery::Of(onOrder, &order));
  MessageCenter::AddMsgListener("IsTimeType", Velnora::ToolUtil::DelMessageDelivery::Of(onTime, &order));
  auto& cashOut = Velnora::CashOutInstance::Instance();
  cashOut._currencyTypeViews.push_back(
      Velnora::CashOutInstance::CurrencyCheck::Of([&] { snapshot("CurrencyIsUnlocking"); }, &order));

  bridge->SetRewardedLoaded(true);
  // The fail and no-advert actions may be null.
  CAd::instance().ad->ShowRewardAd(
      "", "", [&] { snapshot("success"); }, nullptr, nullptr);
  bridge->FinishRewarded(Outcome::Watched);
  // One advert raises the total from 0 to 1 and every listed tag by one: a from 4 to 5, b from 0
  // to 1.
  EXPECT_EQ(order,
            (std::vector<std::string>{"success shown=0 a=4 b=0", "AddOrderDeliveryShowAD shown=1 a=5 b=1",
                                      "IsTimeType shown=1 a=5 b=1", "CurrencyIsUnlocking shown=1 a=5 b=1"}));

  // A skipped advert counts nothing.
  bridge->SetRewardedLoaded(true);
  CAd::instance().ad->ShowRewardAd(
      "", "", nullptr, [&] { snapshot("skip"); }, nullptr);
  bridge->FinishRewarded(Outcome::Skipped);
  EXPECT_EQ(order.back(), "skip shown=1 a=5 b=1");
  // Four steps from the watched advert plus "skip": the skipped one sent no messages.
  EXPECT_EQ(order.size(), 5u);
  // The cash-out instance outlives the test, and the callback added above captures locals by
  // reference, so it must not stay in the list.
  cashOut._currencyTypeViews.clear();
}

TEST_F(PolicyLifecycleTest, TheBannerComponentAsksForTheBannerWhileVisible) {
  platform::Node* screen = platform::Node::Create("GameView");
  // Hidden before the component is added, so the SetActive(true) below is the moment it first
  // becomes visible.
  screen->SetActive(false);
  screen->AddComponent<Velnora::Ad::BannerView>();
  screen->SetActive(true);  // before Init: only the plain event
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"C_Play"}));
  // Hidden again so that the next SetActive(true) is a real change and runs the component's
  // visible step with a policy present.
  screen->SetActive(false);
  CAd::instance().Init();
  analytics->Clear();
  screen->SetActive(true);
  screen->SetActive(false);
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"C_Play", "C_Ad_Banner_Load_Succed", "C_Ad_Banner_DidHide"}));
  EXPECT_EQ(Placements("C_Ad_Banner_DidHide").at(0), (std::pair<std::string, std::string>{"Game", "Bottom"}));
  // The policy keeps the last banner position after the banner is hidden.
  EXPECT_EQ(CAd::instance().ad->bannerAdPosition, "Bottom");
}

}  // namespace
}  // namespace adtest
