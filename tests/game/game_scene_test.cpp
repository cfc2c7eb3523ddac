// The window's scene on the headless backend: start-up first, then the game screen with its banner.
#include "app/scene/game_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/bot/autoplay.h"
#include "game_fixture.h"
#include "platform/ads/scripted_ad_bridge.h"
#include "platform/analytics/recording_analytics_service.h"
#include "platform/core/settings.h"
#include "platform/engine/node.h"
#include "platform/engine/scene_manager.h"
#include "redeem/jex_sdk.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_base.h"
#include "services/analytics/c_data.h"
#include "services/startup/velnora_sdk.h"

namespace {

class GameSceneTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    platform::Settings::Current().Clear();
    VelnoraSDK::IsVelnoraSDK = false;
    Velnora::Ad::CAd::instance().Shutdown();
    Velnora::Analytics::CData::isOK = false;
    platform::AdBridge::Install(std::make_unique<platform::ScriptedAdBridge>());
    auto recording = std::make_unique<platform::RecordingAnalyticsService>();
    analytics = recording.get();
    platform::AnalyticsService::Install(std::move(recording));
  }
  void TearDown() override {
    Velnora::Ad::CAd::instance().Shutdown();
    Velnora::Analytics::CData::isOK = false;
    VelnoraSDK::IsVelnoraSDK = false;
    platform::AnalyticsService::Install(nullptr);
    platform::AdBridge::Install(nullptr);
    platform::Settings::Current().Clear();
    GameFixture::TearDown();
  }

  // Analytics events named `name`, as "scenes/position" (empty for a plain event).
  std::vector<std::string> Reported(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& event : analytics->Events()) {
      if (event.name != name) continue;
      std::string placement;
      for (const auto& p : event.parameters)
        placement += (placement.empty() ? "" : "/") + std::get<std::string>(p.value);
      out.push_back(placement);
    }
    return out;
  }

  platform::RecordingAnalyticsService* analytics = nullptr;
};

TEST_F(GameSceneTest, TheGameScreenFollowsStartUpAndReportsItsBanner) {
  app::BuildGameScene();
  EXPECT_EQ(platform::Node::FindInScene("GamePanel", true), nullptr);  // start-up runs first
  for (int i = 0; i < 120 && !Ready(); ++i) backend->Step();
  ASSERT_TRUE(Ready());
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), app::kGameScene);
  EXPECT_EQ(Reported("C_Play"), (std::vector<std::string>{""}));
  EXPECT_EQ(Reported("C_Ad_Banner_Load_Succed"), (std::vector<std::string>{"Game/Bottom"}));
  EXPECT_EQ(Velnora::Ad::CAd::instance().ad->bannerAdScenes, "Game");

  // Hidden and shown again, as when the game panel makes way for another screen.
  platform::Node* panel = platform::Node::FindInScene("GamePanel", true);
  ASSERT_NE(panel, nullptr);
  panel->SetActive(false);
  EXPECT_EQ(Reported("C_Ad_Banner_DidHide"), (std::vector<std::string>{"Game/Bottom"}));
  panel->SetActive(true);
  EXPECT_EQ(Reported("C_Play").size(), 2u);
  EXPECT_EQ(Reported("C_Ad_Banner_Load_Succed").size(), 2u);
}

TEST_F(GameSceneTest, TheBotOpensTheRedeemClientWhenItIsConfigured) {
  // Nothing listens there: the client starts, asks and fails to open, as a window would.
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_BASE_URL, "http://127.0.0.1:9");
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_KEY, "0123456789abcdef");
  backend.reset();
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(3, 11, out), 0) << out.str();
  // Started from the attribution with the deployment settings: asking, or already answered.
  EXPECT_TRUE(log->Contains("GetAttribution"));
  EXPECT_NE(JexNS::JexSdk::jexStatus, JexNS::JexStatus::NOT_INIT);
  EXPECT_FALSE(log->Contains("redeem settings unusable"));
}

TEST_F(GameSceneTest, TheCurrentGameScreenIsClearedWhenItsSceneGoes) {
  StartGame();
  EXPECT_EQ(GameScreen::Current().board, screen.board);
  EXPECT_EQ(GameScreen::Current().replayButton, screen.replayButton);
  // Another scene: every object of the game screen is destroyed, and nothing points at them.
  platform::SceneManager::Load("Elsewhere", [] {});
  const GameScreen& after = GameScreen::Current();
  for (platform::Node* field : {after.board, after.canvas, after.popupCanvas, after.pauseButton,
                                after.loseView, after.replayButton, after.buyView, after.adButton})
    EXPECT_EQ(field, nullptr);
  // Built again, it hands out the new screen.
  screen = GameScreen::Build();
  EXPECT_EQ(GameScreen::Current().board, screen.board);
  EXPECT_NE(GameScreen::Current().board, nullptr);
}

}  // namespace
