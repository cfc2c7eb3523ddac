/*
 * Builds and tears down the process-wide state that a cash-out test runs on, and gives tests the
 * steps they drive it with. SetUp clears the shared singletons and installs the headless backend
 * and advert bridge; StartServer must then come before StartModule, whose client opening needs a
 * server to answer it. From there virtual time moves only when a helper steps the backend, while
 * the server answers in real time, so server-dependent steps go through RunUntil. TearDown takes
 * the pieces down again, nodes first.
 */
#include "cashout/cash_out_world_fixture.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "app/scene/game_scene.h"
#include "cashout/cash_out_ads.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/net/http_client.h"
#include "redeem/jex_api.h"
#include "redeem/jex_sdk.h"
#include "redeem_server.h"
#include "services/ads/c_ad.h"
#include "submission_store.h"
#include "support/redeem/loopback_redeem_server.h"
#include "support/sample_redeem_document.h"
#include "util/localization/language_mgr.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"
#include "util/tips/tips_view_layout.h"

namespace {

constexpr const char* kKey = "cash-0ut-16-key!";

}  // namespace

CashOutWorldTest::CashOutWorldTest() = default;
CashOutWorldTest::~CashOutWorldTest() = default;

void CashOutWorldTest::SetUp() {
  QuietTest::SetUp();
  _utc = std::make_unique<testsupport::UtcZone>();
  platform::Engine::Instance().Reset();
  platform::Settings::Current().Clear();
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  backend = std::make_unique<platform::HeadlessBackend>();
  auto scripted = std::make_unique<platform::ScriptedAdBridge>();
  // Install takes ownership, so this raw pointer is kept for scripting adverts and is good only
  // while that bridge stays installed.
  bridge = scripted.get();
  platform::AdBridge::Install(std::move(scripted));
  Velnora::Ad::CAd::instance().Shutdown();
  // These are statics that outlive a test; StartModule waits for CashOutBool to turn true, so a
  // leftover true would cut that wait short.
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
}

void CashOutWorldTest::TearDown() {
  platform::Engine::Instance().Reset();
  // The engine reset has just removed the scene, so the pointer must not outlast it.
  sdkNode = nullptr;
  platform::HttpClient::Install(nullptr);  // closes the kept-alive connections first
  // Null when the test never called StartServer.
  if (server) server->Stop();
  Velnora::Ad::CAd::instance().Shutdown();
  Velnora::CashOutAds::Install(nullptr);
  platform::AdBridge::Install(nullptr);
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  platform::Settings::Current().Clear();
  JexNS::JexSdk::jexStatus = JexNS::JexStatus::NOT_INIT;
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
  _utc.reset();
  QuietTest::TearDown();
}

void CashOutWorldTest::StartServer(const std::string& paypalItems) {
  server = testsupport::StartLoopbackRedeemServer(dataDir->Path(), kKey,
                                                  testsupport::SampleRedeemDocument(paypalItems));
  ASSERT_NE(server, nullptr);
}

void CashOutWorldTest::StartModule() {
  Velnora::ToolUtil::BuildTipsView(nullptr);
  sdkNode = platform::Node::Create("JexSdk");
  sdkNode->AddComponent<JexNS::JexSdk>();
  // The screens exist before Init because its success callback dispatches OpenCashOutView, and a
  // message sent earlier would find no screen to open.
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
      info,
      [](const JexNS::JexConfig&) {
        Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenCashOutView);
      },
      [](const std::string& message) { ADD_FAILURE() << "redeem client closed: " << message; });
  // Init finishes over later frames, so both results are polled: the module switched on and a
  // network timestamp above zero.
  ASSERT_TRUE(RunUntil(
      [this] { return Velnora::CashOutManger::CashOutBool && screens.manager->getTimestampNetwork() > 0; }));
}

bool CashOutWorldTest::RunUntil(const std::function<bool()>& done, double seconds) {
  // The condition is tested before each frame, so one that already holds costs no time, and once
  // more after the last frame. A condition that is never true simply runs the given span.
  for (double t = 0; t < seconds; t += backend->StepSeconds()) {
    if (done()) return true;
    backend->Step();
    // A real pause: virtual frames would otherwise use up the limit before the loopback server
    // could reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void CashOutWorldTest::WatchAdvert() {
  bridge->SetRewardedLoaded(true);
  bool watched = false;
  Velnora::CashOutAds::ShowRewardAd(
      "Test", "Watch", [&watched] { watched = true; }, [] {}, [] {});
  bridge->FinishRewarded(platform::ScriptedAdBridge::RewardedOutcome::Watched);
  backend->Step();
  ASSERT_TRUE(watched);
}

void CashOutWorldTest::SetBalance(const std::string& currency, float amount) {
  // The client is given a difference, not a total: going from 12.50 to 7.25 adds -5.25.
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, currency,
                                 amount - JexNS::JexApi::GetCash(currency));
}

void CashOutWorldTest::Tap(const platform::Node* node) {
  ASSERT_NE(node, nullptr);
  backend->PressNode(node);
}

void CashOutWorldTest::Skip(double seconds, double step) {
  const double old = backend->StepSeconds();
  // Bigger steps keep long spans affordable: 31 days at 60 seconds a step is about 44,640 frames.
  // The old step is put back afterwards for the callers that follow.
  backend->SetStep(step);
  backend->Advance(seconds);
  backend->SetStep(old);
  backend->Step();  // updates run before the frame's timers: one more frame shows the last tick
}

// Needs a started server; the count comes from its database, not from the client.
int CashOutWorldTest::Submissions() const { return server->Database().Count(); }

int CashOutWorldTest::ToastsShown(const std::string& key) const {
  // Toasts carry no key, so the key is translated first and matched by its displayed text; two
  // identical toasts count as two.
  const std::string text = Velnora::ToolUtil::LanguageMgr::Instance()->GetValueToKey(key);
  platform::Node* panel = Velnora::ToolUtil::TipsView::Instance()->node();
  int shown = 0;
  for (platform::Node* child : panel->Children()) {
    // Hidden toasts and ones already being destroyed may still be children of the panel, but are
    // no longer on screen.
    if (!child->ActiveSelf() || child->IsDestroying() || child->Name() != "TipsUI") continue;
    if (auto* label = child->GetComponentInChildren<platform::Text>(true); label && label->text == text)
      ++shown;
  }
  return shown;
}
