#include "cashout/cash_out_world_fixture.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/scene/game_scene.h"
#include "cashout/cash_out_ads.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/net/http_client.h"
#include "redeem/jex_api.h"
#include "redeem/jex_sdk.h"
#include "redeem_server.h"
#include "services/ads/c_ad.h"
#include "submission_store.h"
#include "util/message_center.h"
#include "platform/engine/text.h"
#include "util/localization/language_mgr.h"
#include "util/tips/tips_view.h"
#include "util/tips/tips_view_layout.h"

namespace {

constexpr const char* kKey = "cash-0ut-16-key!";

std::string SampleDocument(const std::string& paypalItems) {
  const char* source = std::getenv("MC_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/tools/redeem-server/sample_config.json");
  std::stringstream text;
  text << in.rdbuf();
  if (paypalItems.empty()) return text.str();
  auto doc = nlohmann::json::parse(text.str());
  for (auto& currency : doc["data"]["mulit_currency"])
    if (currency["currency"] == "PayPal") currency["item_configs"] = nlohmann::json::parse(paypalItems);
  return doc.dump();
}

}  // namespace

CashOutWorldTest::CashOutWorldTest() = default;
CashOutWorldTest::~CashOutWorldTest() = default;

void CashOutWorldTest::SetUp() {
  QuietTest::SetUp();
  if (const char* tz = std::getenv("TZ")) {
    _hadTz = true;
    _oldTz = tz;
  }
  setenv("TZ", "UTC", 1);
  tzset();
  platform::Engine::Instance().Reset();
  platform::Settings::Current().Clear();
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  backend = std::make_unique<platform::HeadlessBackend>();
  auto scripted = std::make_unique<platform::ScriptedAdBridge>();
  bridge = scripted.get();
  platform::AdBridge::Install(std::move(scripted));
  Velnora::Ad::CAd::instance().Shutdown();
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
}

void CashOutWorldTest::TearDown() {
  platform::Engine::Instance().Reset();
  sdkNode = nullptr;
  platform::HttpClient::Install(nullptr);  // closes the kept-alive connections first
  if (server) server->Stop();
  Velnora::Ad::CAd::instance().Shutdown();
  Velnora::CashOutAds::Install(nullptr);
  platform::AdBridge::Install(nullptr);
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  platform::Settings::Current().Clear();
  JexNS::JexSdk::jexStatus = JexNS::JexStatus::NOT_INIT;
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
  if (_hadTz)
    setenv("TZ", _oldTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  QuietTest::TearDown();
}

void CashOutWorldTest::StartServer(const std::string& paypalItems) {
  const std::string configPath = dataDir->File("server_config.json");
  std::ofstream(configPath) << SampleDocument(paypalItems);
  redeemserver::ServerOptions options;
  options.configPath = configPath;
  options.key = kKey;
  options.submissionsPerDevice = 50;
  server = std::make_unique<redeemserver::RedeemServer>(options);
  std::string error;
  ASSERT_TRUE(server->Start(&error)) << error;
  server->RunInBackground();
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_BASE_URL, server->BaseUrl());
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_KEY, kKey);
}

void CashOutWorldTest::StartModule() {
  Velnora::ToolUtil::BuildTipsView(nullptr);
  sdkNode = platform::Node::Create("JexSdk");
  sdkNode->AddComponent<JexNS::JexSdk>();
  screens = CashOutScreens::Build();
  app::InstallCashOutAdverts();
  Velnora::Ad::CAd::instance().Init();
  JexNS::InitInfo info;
  info.gameId = "mergecubes";
  info.deviceId = "device-7";
  info.idfa = "idfa-7";
  info.appVersion = "1.0";
  info.channel = "organic";
  info.packageName = "com.velnora.mergecubes";
  JexNS::JexApi::Init(
      info, [](const JexNS::JexConfig&) {
        Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenCashOutView);
      },
      [](const std::string& message) { ADD_FAILURE() << "redeem client closed: " << message; });
  ASSERT_TRUE(RunUntil([this] {
    return Velnora::CashOutManger::CashOutBool && screens.manager->getTimestampNetwork() > 0;
  }));
}

bool CashOutWorldTest::RunUntil(const std::function<bool()>& done, double seconds) {
  for (double t = 0; t < seconds; t += backend->StepSeconds()) {
    if (done()) return true;
    backend->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void CashOutWorldTest::WatchAdvert() {
  bridge->SetRewardedLoaded(true);
  bool watched = false;
  Velnora::CashOutAds::ShowRewardAd("Test", "Watch", [&watched] { watched = true; }, [] {}, [] {});
  bridge->FinishRewarded(platform::ScriptedAdBridge::RewardedOutcome::Watched);
  backend->Step();
  ASSERT_TRUE(watched);
}

void CashOutWorldTest::SetBalance(const std::string& currency, float amount) {
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, currency, amount - JexNS::JexApi::GetCash(currency));
}

void CashOutWorldTest::Tap(const platform::Node* node) {
  ASSERT_NE(node, nullptr);
  backend->PressNode(node);
}

void CashOutWorldTest::Skip(double seconds, double step) {
  const double old = backend->StepSeconds();
  backend->SetStep(step);
  backend->Advance(seconds);
  backend->SetStep(old);
  backend->Step();  // updates run before the frame's timers: one more frame shows the last tick
}

int CashOutWorldTest::Submissions() const { return server->Database().Count(); }

int CashOutWorldTest::ToastsShown(const std::string& key) const {
  const std::string text = Velnora::ToolUtil::LanguageMgr::Instance()->GetValueToKey(key);
  platform::Node* panel = Velnora::ToolUtil::TipsView::Instance()->node();
  int shown = 0;
  for (platform::Node* child : panel->Children()) {
    if (!child->ActiveSelf() || child->IsDestroying() || child->Name() != "TipsUI") continue;
    if (auto* label = child->GetComponentInChildren<platform::Text>(true); label && label->text == text) ++shown;
  }
  return shown;
}
