#include "app/scene/game_scene.h"

#include <memory>

#include "app/screens/bonus_screens_layout.h"
#include "app/screens/cash_out_layout.h"
#include "app/screens/game_screen.h"
#include "app/screens/reward_layout.h"
#include "cashout/cash_out_ads.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/analytics/jsonl_analytics_service.h"
#include "platform/assets/data_assets.h"
#include "platform/core/app_data.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/scene_manager.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_sdk.h"
#include "rewards/reward_ads.h"
#include "services/ads/c_ad.h"
#include "services/startup/velnora_sdk.h"
#include "util/localization/language_images.h"
#include "util/localization/language_tool.h"
#include "util/tips/tips_view_layout.h"

namespace app {

void InstallCashOutAdverts() {
  Velnora::CashOutAds::Install([](const std::string& scenes, const std::string& position, auto success,
                                  auto skip, auto noAd) {
    Velnora::RewardAds::ShowRewardAd(scenes, position, std::move(success), std::move(skip), std::move(noAd));
  });
}

void InstallServices() {
  if (platform::Settings::Current().GetString("analytics.sink", "file") == "file")
    platform::AnalyticsService::Install(
        std::make_unique<platform::JsonlAnalyticsService>(platform::AppData::PathOf("analytics.jsonl")));
  else
    platform::Log::Info("app: analytics sink off");
  platform::AdBridge::Install(std::make_unique<platform::DesktopAdNetwork>());
  platform::DataAssets::RegisterFolder(platform::DataAssets::DefaultFolder());
  Velnora::ToolUtil::LanguageImages::DrawOnFirstUse();  // not needed for the first frame
  InstallCashOutAdverts();
  Velnora::ToolUtil::LanguageTool::SetCountryCodeSource(
      [] { return Velnora::Ad::CAd::instance().getCountry(); });
}

namespace {

// What the player must know about the preference store, once per run.
void TellStoreNotice(Velnora::ToolUtil::TipsView& tips) {
  switch (platform::Prefs().TakeNotice()) {
    case platform::PreferenceStore::Notice::ProgressUnreadable:
      tips.OpenTipsView("Saved progress could not be read");
      break;
    case platform::PreferenceStore::Notice::ProgressRescued:
      tips.OpenTipsView("Saved progress was damaged; what could be read was kept");
      break;
    case platform::PreferenceStore::Notice::CannotSave: tips.OpenTipsView("Progress cannot be saved"); break;
    case platform::PreferenceStore::Notice::None: break;
  }
}

}  // namespace

void BuildGameScene() {
  // The redeem client exists before start-up asks the advert bridge for the attribution that opens it.
  platform::Node::Create("JexSdk")->AddComponent<JexNS::JexSdk>();
  platform::Node::Create("VelnoraSDK")->AddComponent<VelnoraSDK>();
  // The cash-out module is kept across scene loads (its manager keeps it). The reward screens are
  // handed to the manager before the redeem client opens the module (and the sign-in with it).
  CashOutScreens cashOut = CashOutScreens::Build();
  RewardScreens rewards = RewardScreens::Build(cashOut);
  BonusScreens::Build(cashOut).ConnectOnlineTime(*rewards.onlineOften);
  // The toasts and the loading overlay serve the module and the advert facade from the first
  // frame on: a canvas of their own above every screen, kept across the load.
  Velnora::ToolUtil::TipsView* tips = Velnora::ToolUtil::BuildTipsView(nullptr);
  platform::Node::DontDestroyOnLoad(tips->node());
  TellStoreNotice(*tips);
  // The game scene follows in the first frame, once start-up has started the advert facade and
  // opened the analytics gate: the game screen then shows with its banner asked for and reported.
  platform::Engine::Instance().After(
      0, [] { platform::SceneManager::Load(kGameScene, [] { GameScreen::Build(); }); });
}

}  // namespace app
