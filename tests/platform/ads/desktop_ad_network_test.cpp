// The desktop's simulated advert network on the headless backend: loading, the overlays and their
// buttons, the events they send.
#include "platform/ads/desktop_ad_network.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_static_info.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "support/test_env.h"

namespace {

using platform::AdInfo;
using platform::Node;

// Puts the events of all three listeners into one list, so a test checks their order across
// listeners as well as their presence. Each entry is the event and the show id, so a reward for
// show 3 reads "reward#3".
struct Recorder : platform::RewardedVideoListener, platform::InterstitialListener, platform::BannerListener {
  std::vector<std::string> events;
  void Note(const std::string& e, const AdInfo& info) {
    events.push_back(e + "#" + std::to_string(info.showId));
  }
  void OnRewardedVideoAdPlayStart(const AdInfo& i) override { Note("start", i); }
  // The error code and message are dropped; the tests compare just the event and its id.
  void OnRewardedVideoAdPlayFail(const AdInfo& i, int, const std::string&) override { Note("fail", i); }
  void OnRewardedVideoAdPlayClicked(const AdInfo& i) override { Note("click", i); }
  void OnReward(const AdInfo& i) override { Note("reward", i); }
  void OnRewardedVideoAdClosed(const AdInfo& i) override { Note("closed", i); }
  void OnInterstitialAdShow(const AdInfo& i) override { Note("ishow", i); }
  void OnInterstitialAdClose(const AdInfo& i) override { Note("iclose", i); }
  void OnInterstitialAdClick(const AdInfo& i) override { Note("iclick", i); }
  void OnBannerAdImpression(const AdInfo& i) override { Note("impression", i); }
  void OnBannerAdClick(const AdInfo& i) override { Note("bclick", i); }
};

// Each test builds its network with Make, after its own settings are in place. The backend's clock
// moves only when a test advances it, so the times below are exact.
class DesktopAdNetworkTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    platform::Settings::Current().Clear();
    // The tests below count on these two values: an advert runs 5 s and takes 1 s to load.
    platform::Settings::Current().Set("ads.length_seconds", "5");
    platform::Settings::Current().Set("ads.load_seconds", "1");
  }
  void TearDown() override {
    // The network goes first, while the engine, the backend and the recorder it points to still
    // exist.
    network.reset();
    platform::Engine::Instance().Reset();
    platform::Settings::Current().Clear();
    QuietTest::TearDown();
  }
  void Make() {
    network = std::make_unique<platform::DesktopAdNetwork>();
    network->SetRewardedVideoListener(&recorder);
    network->SetInterstitialListener(&recorder);
    network->SetBannerListener(&recorder);
  }
  // Gives an empty text when the overlay has no countdown node, so a comparison fails instead of
  // crashing.
  static std::string CountdownText(Node* overlay) {
    Node* countdown = overlay->Find("Card/Countdown");
    return countdown ? countdown->GetComponent<platform::Text>()->text : "";
  }
  platform::HeadlessBackend backend;
  Recorder recorder;
  std::unique_ptr<platform::DesktopAdNetwork> network;
};

TEST_F(DesktopAdNetworkTest, AdvertsLoadAfterTheLoadTimeAtFullFillAndNeverAtZero) {
  Make();
  EXPECT_FALSE(network->HasRewardedVideo());
  // Just past the load time of 1 s.
  backend.Advance(1.1);
  EXPECT_TRUE(network->HasRewardedVideo());
  EXPECT_TRUE(network->HasInterstitial());

  // A new network is needed for the second half, since the fill rate is set before Make.
  network.reset();
  platform::Settings::Current().Set("ads.fill_rate", "0");
  Make();
  // Thirty load times, so a late or repeated load would show up too.
  backend.Advance(30);
  EXPECT_FALSE(network->HasRewardedVideo());
  EXPECT_FALSE(network->HasInterstitial());
}

TEST_F(DesktopAdNetworkTest, BadSettingsKeepTheirDefaults) {
  platform::Settings::Current().Set("ads.fill_rate", "1.5");
  platform::Settings::Current().Set("ads.length_seconds", "-3");
  Make();
  EXPECT_TRUE(log->Contains("ads.fill_rate outside"));
  EXPECT_TRUE(log->Contains("ads.length_seconds outside"));
  // The load time set in SetUp is valid and still counts; only the two bad values were replaced.
  backend.Advance(1.1);
  EXPECT_TRUE(network->HasRewardedVideo());
}

TEST_F(DesktopAdNetworkTest, ARewardedAdvertWatchedToTheEndEarnsItsRewardThenCloses) {
  Make();
  backend.Advance(1.1);
  // The id returned here comes back in every event of this show, which ties the events to the
  // call.
  const uint64_t id = network->ShowRewardedVideo("FreePP");
  const std::string tag = "#" + std::to_string(id);
  Node* overlay = network->RewardedOverlay();
  ASSERT_NE(overlay, nullptr);
  for (const char* part : {"Panel", "Card/Title", "Card/Countdown", "Card/CloseButton"})
    EXPECT_NE(overlay->Find(part), nullptr) << part;
  // Showing uses up the loaded advert, so none is ready while this one plays.
  EXPECT_FALSE(network->HasRewardedVideo());
  backend.Advance(0.1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start" + tag}));
  // The countdown rounds up: after 0.1 s there are 4.9 s left, shown as 5. After 2.1 s there are
  // 2.9 s left, shown as 3.
  EXPECT_EQ(CountdownText(overlay), "Reward in 5 s");
  backend.Advance(2.0);
  EXPECT_EQ(CountdownText(overlay), "Reward in 3 s");
  // Brings the total to 5.1 s, just past the length of 5 s. The reward comes at that point,
  // without waiting for the close.
  backend.Advance(3.0);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start" + tag, "reward" + tag}));
  EXPECT_EQ(CountdownText(overlay), "Reward earned!");
  backend.PressNode(overlay->Find("Card/CloseButton"));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start" + tag, "reward" + tag, "closed" + tag}));
  // The closed event has already arrived with the press; the overlay itself is gone once further
  // frames have run.
  backend.Advance(0.1);
  EXPECT_EQ(network->RewardedOverlay(), nullptr);
  backend.Advance(1.1);
  EXPECT_TRUE(network->HasRewardedVideo());  // the next one has loaded
}

TEST_F(DesktopAdNetworkTest, ClosingEarlyIsASkipAndAPressOnTheAdvertIsAClick) {
  Make();
  backend.Advance(1.1);
  const std::string tag = "#" + std::to_string(network->ShowRewardedVideo("Prop"));
  Node* overlay = network->RewardedOverlay();
  // 1.5 s of 5 s, so the reward is not yet earned.
  backend.Advance(1.5);
  backend.PressNode(overlay->Find("Card/Title"));
  backend.PressNode(overlay->Find("Card/CloseButton"));
  // Runs well past the 3.5 s that were left, to show that a closed advert pays no reward later.
  backend.Advance(10);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start" + tag, "click" + tag, "closed" + tag}));
}

TEST_F(DesktopAdNetworkTest, ShowingWithoutALoadedAdvertFailsOnTheNextFrame) {
  Make();
  const std::string rewarded = "#" + std::to_string(network->ShowRewardedVideo("FreePP"));
  const std::string interstitial = "#" + std::to_string(network->ShowInterstitial("FreePP"));
  // Nothing is reported from inside the show calls, so a caller has the id in hand before its
  // event comes.
  EXPECT_TRUE(recorder.events.empty());
  backend.Advance(0.05);
  // A rewarded video that cannot show reports a failure; an interstitial reports a close with no
  // show before it.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"fail" + rewarded, "iclose" + interstitial}));
  EXPECT_EQ(network->RewardedOverlay(), nullptr);
}

TEST_F(DesktopAdNetworkTest, AnInterstitialShowsUntilItsCloseButton) {
  Make();
  backend.Advance(1.1);
  const std::string tag = "#" + std::to_string(network->ShowInterstitial("Replay"));
  Node* overlay = network->InterstitialOverlay();
  ASSERT_NE(overlay, nullptr);
  // Far longer than the 5 s length: an interstitial does not close by itself.
  backend.Advance(30);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ishow" + tag}));
  backend.PressNode(overlay->Find("Card/CloseButton"));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ishow" + tag, "iclose" + tag}));
}

TEST_F(DesktopAdNetworkTest, TheBannerSitsOnTheBottomEdgeAndMakesAnImpression) {
  Make();
  network->ShowBanner(platform::BannerPosition::Bottom);
  backend.Advance(0.05);
  ASSERT_NE(network->Banner(), nullptr);
  // A banner has no show call that returns an id, and its event carries 0.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"impression#0"}));
  const auto centre = platform::HeadlessBackend::NodeScreenCentre(network->Banner());
  // The banner's centre lies 50 pixels above the bottom edge, at 1284 of 1334.
  EXPECT_NEAR(centre.y, 1334 - 50, 2.0);  // screen y grows downwards
  backend.SetScreenSize(720, 1600);
  backend.Advance(0.05);
  // A taller screen shows more canvas, at the same scale: the banner keeps to the new bottom edge.
  EXPECT_NEAR(platform::HeadlessBackend::NodeScreenCentre(network->Banner()).y, 1600 - 50, 2.0);
}

TEST_F(DesktopAdNetworkTest, TheAttributionAndStaticInfoComeFromTheSettings) {
  platform::Settings::Current().Set("ads.channel", "campaign-7");
  platform::Settings::Current().Set("ads.info.deviceid", "dev-42");
  Make();
  std::string channel;
  network->SetAttributionListener([&](const platform::AttributionInfo& a) { channel = a.network; });
  // Setting the listener does not call it at once; the attribution follows within the next frames.
  EXPECT_EQ(channel, "");
  backend.Advance(0.05);
  EXPECT_EQ(channel, "campaign-7");
  const auto info = platform::AdStaticInfo::FromJson(network->GetStaticInfo());
  EXPECT_EQ(info.deviceid, "dev-42");
  // SetUp cleared the settings and this test sets neither of these two, so they must hold without
  // one.
  EXPECT_EQ(info.pn, "com.velnora.mergecubes");
  EXPECT_FALSE(info.gameName.empty());
}

}  // namespace
