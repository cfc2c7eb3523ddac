// Start-up: the dependency check, the remote values and their ranges, messaging, the redeem start.
#include "services/startup/velnora_sdk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ads/scripted_ad_bridge.h"
#include "platform/analytics/recording_analytics_service.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/remote/desktop_remote_config_service.h"
#include "platform/remote/local_messaging_service.h"
#include "redeem/jex_bridge.h"
#include "redeem/jex_config.h"
#include "redeem/jex_sdk.h"
#include "services/ads/c_ad.h"
#include "services/ads/c_ad_tarvo.h"
#include "services/analytics/c_data.h"
#include "support/test_env.h"
#include "util/message_center.h"

namespace {

using platform::AnalyticsDependencyStatus;
using Velnora::Ad::CAd;

// Starts a real VelnoraSDK component on a headless backend, with scripted, recording or local
// services behind it. Most tests prepare those services, call StartUp and then look at the advert
// policy, the log or the services.
class VelnoraSdkTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    platform::Settings::Current().Clear();
    // Listeners, the advert facade, the role flag and the analytics gate outlive a test, so
    // leftovers would change this start-up; a role still taken would make it skip.
    Velnora::ToolUtil::MessageCenter::ClearMsgListener();
    CAd::instance().Shutdown();
    VelnoraSDK::IsVelnoraSDK = false;
    Velnora::Analytics::CData::isOK = false;
    auto scripted = std::make_unique<platform::ScriptedAdBridge>();
    // Plain pointers are kept before each move gives the object to its service slot; they are good
    // until TearDown installs null there.
    bridge = scripted.get();
    platform::AdBridge::Install(std::move(scripted));
    auto recording = std::make_unique<platform::RecordingAnalyticsService>();
    analytics = recording.get();
    platform::AnalyticsService::Install(std::move(recording));
    platform::RemoteConfigService::Install(std::make_unique<platform::DesktopRemoteConfigService>());
    auto local = std::make_unique<platform::LocalMessagingService>();
    messaging = local.get();
    platform::MessagingService::Install(std::move(local));
  }
  void TearDown() override {
    // Adverts and scene are taken down while the services are still installed, since a destroyed
    // start-up component removes its messaging listeners.
    CAd::instance().Shutdown();
    platform::Engine::Instance().Reset();
    VelnoraSDK::IsVelnoraSDK = false;
    Velnora::Analytics::CData::isOK = false;
    JexNS::JexBridge::Install(nullptr);
    platform::AdBridge::Install(nullptr);
    platform::AnalyticsService::Install(nullptr);
    platform::RemoteConfigService::Install(nullptr);
    platform::MessagingService::Install(nullptr);
    platform::Settings::Current().Clear();
    Velnora::ToolUtil::MessageCenter::ClearMsgListener();
    QuietTest::TearDown();
  }
  // The remote values file the desktop service "fetches".
  void RemoteValues(const std::string& json) {
    const std::string path = dataDir->Path() + "/remote.json";
    std::ofstream(path) << json;
    platform::Settings::Current().Set("remote.config_file", path);
  }
  // The default name matters: one test finds the node again by it. The returned pointer must not
  // be used once the node is destroyed.
  VelnoraSDK* StartUp(const std::string& name = "VelnoraSDK") {
    auto* sdk = platform::Node::Create(name)->AddComponent<VelnoraSDK>();
    backend.Step();  // Start runs before the first update
    return sdk;
  }
  Velnora::Ad::CAdBase& Policy() { return *CAd::instance().ad; }

  platform::HeadlessBackend backend;
  platform::ScriptedAdBridge* bridge = nullptr;
  platform::RecordingAnalyticsService* analytics = nullptr;
  platform::LocalMessagingService* messaging = nullptr;
};

TEST_F(VelnoraSdkTest, WithTheServiceUnavailableOnlyTheAdvertsStart) {
  analytics->SetDependencyStatus(AnalyticsDependencyStatus::UnavailableMissing);
  // A usable file with 30 is offered on purpose: AD_Between staying at 10 below shows that it did
  // not reach the policy.
  RemoteValues(R"({"Velnora_timeout_between_ads": 30})");
  VelnoraSDK* sdk = StartUp();
  EXPECT_TRUE(CAd::instance().isOK);
  EXPECT_FALSE(Velnora::Analytics::CData::isOK);
  EXPECT_EQ(sdk->dependencyStatus, AnalyticsDependencyStatus::UnavailableMissing);
  EXPECT_FALSE(sdk->isServicesInitialized);
  // No value for the key and a fetch still Pending: the remote values were left alone altogether.
  EXPECT_FALSE(platform::RemoteConfigService::Current().GetValue(VelnoraSDK::KEY_LEVEL).HasValue());
  EXPECT_EQ(platform::RemoteConfigService::Current().Info().lastFetchStatus,
            platform::LastFetchStatus::Pending);
  EXPECT_EQ(messaging->ListenerCount(), 0u);
  EXPECT_FALSE(analytics->CollectionEnabled().has_value());
  EXPECT_EQ(Policy().AD_Between, 10);
  EXPECT_TRUE(log->Contains("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(VelnoraSdkTest, WithTheServiceAvailableTheRemoteValuesReachTheAdvertPolicy) {
  // The held answer splits start-up in two, so the state before and after it can be checked.
  analytics->HoldDependencyCheck(true);
  RemoteValues(R"({"Velnora_timeout_between_ads": 30, "Velnora_level_number": 4,
                   "Velnora_ads_Random": 0.5, "Velnora_timeout_after_reward_video_before_next_interstitial": "12"})");
  VelnoraSDK* sdk = StartUp();
  // The facade starts before the gate opens: its first events are dropped.
  EXPECT_TRUE(CAd::instance().isOK);
  EXPECT_FALSE(Velnora::Analytics::CData::isOK);
  // Everything checked below, from opening the gate to fetching, activating and handing over the
  // values, happens within this call, with no further backend step.
  ASSERT_TRUE(analytics->CompleteDependencyCheck());
  EXPECT_TRUE(Velnora::Analytics::CData::isOK);
  EXPECT_EQ(sdk->dependencyStatus, AnalyticsDependencyStatus::Available);
  EXPECT_EQ(analytics->CollectionEnabled(), true);
  EXPECT_EQ(analytics->SessionTimeout(), std::chrono::minutes(30));
  EXPECT_TRUE(sdk->isServicesInitialized);
  EXPECT_EQ(messaging->ListenerCount(), 2u);
  EXPECT_TRUE(log->Contains("VelnoraSDK Fetch completed successfully!"));
  EXPECT_TRUE(log->Contains("VelnoraSDK Remote data loaded and ready (last fetch time "));
  EXPECT_TRUE(log->Contains("VelnoraSDK  LogTaskCompletion GetTokenAsync completed"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  LogTaskCompletion RequestPermissionAsync completed"));
  EXPECT_EQ(Policy().AD_Between, 30);
  EXPECT_EQ(Policy().AD_Level, 4);
  EXPECT_EQ(Policy().AD_Between_Rew, 12);
  EXPECT_DOUBLE_EQ(Policy().AD_Random, 0.5);
  EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(VelnoraSdkTest, WithoutFetchedValuesTheRegisteredDefaultsApply) {
  // No file: a failed fetch, nothing activated, the policy keeps its own values.
  StartUp();
  EXPECT_TRUE(log->Contains("VelnoraSDK Fetch encountered an error."));
  EXPECT_TRUE(log->Contains("VelnoraSDK Fetch failed for unknown reason"));
  EXPECT_EQ(Policy().AD_Between, 10);
  // The service already answers with the registered default 5 while the policy still has its own
  // 10: a failed fetch hands nothing over, and the policy changes at the DisplayData call below.
  EXPECT_EQ(platform::RemoteConfigService::Current().GetValue(VelnoraSDK::KEY_BETWEEN).LongValue(), 5);
  EXPECT_EQ(platform::RemoteConfigService::Current().GetValue(VelnoraSDK::KEY_RANDOM).DoubleValue(), 0.9);
  // Once activated, the defaults themselves reach the policy.
  platform::RemoteConfigService::Current().ActivateAsync(nullptr);
  platform::Node::FindInScene("VelnoraSDK")->GetComponent<VelnoraSDK>()->DisplayData();
  EXPECT_EQ(Policy().AD_Between, 5);
  EXPECT_EQ(Policy().AD_Between_Rew, 5);
}

TEST_F(VelnoraSdkTest, AThrottledFetchActivatesNothing) {
  // A limit of 0 throttles the very first fetch, so the 30 in the file has no effect: the service
  // answers 5, its default, and the policy stays at 10.
  platform::Settings::Current().Set("remote.max_fetches_per_hour", "0");
  RemoteValues(R"({"Velnora_timeout_between_ads": 30})");
  StartUp();
  EXPECT_TRUE(log->Contains("VelnoraSDK Fetch throttled until "));
  EXPECT_EQ(Policy().AD_Between, 10);
  EXPECT_EQ(platform::RemoteConfigService::Current().GetValue(VelnoraSDK::KEY_BETWEEN).LongValue(), 5);
}

TEST_F(VelnoraSdkTest, RemoteValuesOfTheWrongTypeOrOutOfRangeKeepThePolicysValues) {
  struct Case {
    const char* json;
    int32_t between, level, betweenRew;
    double random;
  };
  // The JSON names the probability third, but the expected columns put it last. The first three
  // rows hold values that must be refused: out of range, fractional, too large for int64_t, or of
  // the wrong type. A refused value leaves the policy's own 10, 2, 10 and 0.9, not the registered
  // default 5. The fourth row sits on the limits, which are allowed, and the fifth shows numbers
  // written as text or as 3.0 being taken.
  const std::vector<Case> cases = {
      {R"({"Velnora_timeout_between_ads": -5, "Velnora_level_number": "abc", "Velnora_ads_Random": 1.5,
           "Velnora_timeout_after_reward_video_before_next_interstitial": 90000})",
       10, 2, 10, 0.9},
      {R"({"Velnora_timeout_between_ads": 2.5, "Velnora_level_number": 1001, "Velnora_ads_Random": -0.1,
           "Velnora_timeout_after_reward_video_before_next_interstitial": true})",
       10, 2, 10, 0.9},
      {R"({"Velnora_timeout_between_ads": 99999999999999999999, "Velnora_level_number": [3], "Velnora_ads_Random": "NaN",
           "Velnora_timeout_after_reward_video_before_next_interstitial": {"a": 1}})",
       10, 2, 10, 0.9},
      {R"({"Velnora_timeout_between_ads": 0, "Velnora_level_number": 1000, "Velnora_ads_Random": 1,
           "Velnora_timeout_after_reward_video_before_next_interstitial": 86400})",
       0, 1000, 86400, 1.0},
      {R"({"Velnora_timeout_between_ads": "20", "Velnora_level_number": 3.0, "Velnora_ads_Random": "0.25",
           "Velnora_timeout_after_reward_video_before_next_interstitial": "7"})",
       20, 3, 7, 0.25},
  };
  for (const auto& c : cases) {
    // A case needs a policy with its own values, a free role and a service with nothing activated;
    // otherwise a refused value would show what the case before left behind.
    CAd::instance().Shutdown();
    VelnoraSDK::IsVelnoraSDK = false;
    platform::Engine::Instance().Reset();
    platform::RemoteConfigService::Install(std::make_unique<platform::DesktopRemoteConfigService>());
    RemoteValues(c.json);
    StartUp();
    EXPECT_EQ(Policy().AD_Between, c.between) << c.json;
    EXPECT_EQ(Policy().AD_Level, c.level) << c.json;
    EXPECT_EQ(Policy().AD_Between_Rew, c.betweenRew) << c.json;
    EXPECT_DOUBLE_EQ(Policy().AD_Random, c.random) << c.json;
  }
  EXPECT_TRUE(log->Contains(
      "VelnoraSDK DisplayData Velnora_timeout_between_ads = -5 is not a whole number in 0..86400"));
  EXPECT_TRUE(log->Contains("Velnora_ads_Random = 1.500000 is not a probability in 0..1"));
}

TEST_F(VelnoraSdkTest, ASecondStartUpComponentDoesNothing) {
  VelnoraSDK* first = StartUp("First");
  VelnoraSDK* second = StartUp("Second");
  // The first component takes the role; the second finds it taken and stops before it keeps its
  // node, starts the adverts or asks for a dependency check, hence one Start line and one check.
  EXPECT_TRUE(first->HasRole());
  EXPECT_FALSE(second->HasRole());
  EXPECT_TRUE(first->node()->KeptOnLoad());
  EXPECT_FALSE(second->node()->KeptOnLoad());
  EXPECT_EQ(log->Count("VelnoraSDK  Start"), 1u);
  EXPECT_TRUE(log->Contains("VelnoraSDK Start skipped: another start-up component has the role"));
  EXPECT_FALSE(log->Contains("Init already done"));
  EXPECT_EQ(analytics->DependencyChecks(), 1);
}

TEST_F(VelnoraSdkTest, PushMessagesAreLoggedWithoutTheirValues) {
  VelnoraSDK* sdk = StartUp();
  platform::RemoteMessage message;
  // The sender and the data keys may be logged. The texts that may not be all contain the word
  // secret, so one search of the log covers title, body, channel, link, data values and token.
  message.from = "sender-1";
  message.notification = platform::RemoteNotification{"secret-title", "secret-body",
                                                      std::string("secret-channel")};
  message.link = "https://secret.example/link";
  message.data = {{"reward", "secret-value"}, {"user", "secret-user"}};
  messaging->InjectMessage(message);
  messaging->InjectTokenChange("secret-token");
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnMessageReceived Received a new message from: sender-1"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnMessageReceived has a notification"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnMessageReceived has a link"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnMessageReceived  reward"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnMessageReceived  user"));
  EXPECT_TRUE(log->Contains("VelnoraSDK  OnTokenReceived Received Registration Token: "));
  EXPECT_FALSE(log->Contains("secret"));
  EXPECT_FALSE(log->Contains("local-"));  // the start-up token either

  // Destroying the node must remove both listeners. The log is then cleared, since the earlier
  // message lines would otherwise hide whether the second message was handled.
  platform::Node::DestroyImmediate(sdk->node());
  EXPECT_EQ(messaging->ListenerCount(), 0u);
  log->Clear();
  messaging->InjectMessage(message);
  EXPECT_FALSE(log->Contains("OnMessageReceived"));
}

TEST_F(VelnoraSdkTest, TaskCompletionIsLoggedByState) {
  using platform::TaskError;
  // Errors nest: outer holds inner, which holds deepest, and second stands beside outer. They are
  // logged depth first, each parent before its children, so second comes last. A code adds a
  // prefix, as in Error.InvalidToken: inner, and an error without one is logged as bare text.
  platform::TaskResult failed{
      platform::TaskState::Faulted,
      {TaskError{"outer",
                 std::nullopt,
                 {TaskError{"inner", std::string("InvalidToken"), {TaskError{"deepest", {}, {}}}}}},
       TaskError{"second", {}, {}}}};
  // The result is true for the completed task alone. No StartUp runs in this test, so the log
  // holds just the lines of these three calls.
  EXPECT_FALSE(VelnoraSDK::LogTaskCompletion(failed, "GetTokenAsync"));
  EXPECT_FALSE(VelnoraSDK::LogTaskCompletion({platform::TaskState::Canceled, {}}, "RequestPermissionAsync"));
  EXPECT_TRUE(VelnoraSDK::LogTaskCompletion(platform::TaskResult::Completed(), "GetTokenAsync"));
  std::vector<std::string> lines;
  for (const auto& line : log->Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "VelnoraSDK  LogTaskCompletion GetTokenAsync encounted an error.",
                       "VelnoraSDK outer",
                       "VelnoraSDK Error.InvalidToken: inner",
                       "VelnoraSDK deepest",
                       "VelnoraSDK second",
                       "VelnoraSDK  LogTaskCompletion RequestPermissionAsync canceled.",
                       "VelnoraSDK  LogTaskCompletion GetTokenAsync completed",
                   }));
}

TEST_F(VelnoraSdkTest, TheAttributionStartsTheRedeemClientWithTheInstallRecord) {
  // The redeem component has to exist before the attribution arrives, as that is what fills and
  // starts it.
  platform::Node::Create("JexSdk")->AddComponent<JexNS::JexSdk>();
  bridge->SetDebug(true);
  bridge->SetStaticInfo(R"({"gameName":"mergecubes","pn":"com.velnora.mergecubes","appVersion":"1.2.3",
                            "deviceid":"dev-9","platform":"android","idfa":"ad-id-1","uid":"u"})");
  StartUp();
  ASSERT_NE(JexNS::JexSdk::instance, nullptr);
  EXPECT_FALSE(JexNS::JexSdk::instance->hasInit);
  // The attribution's first text becomes the channel; the other fields come from the static info,
  // where gameName gives gameId and pn gives packageName.
  bridge->DeliverAttribution({"facebook", "spring"});
  const JexNS::InitInfo& info = JexNS::JexSdk::instance->initInfo;
  EXPECT_TRUE(JexNS::JexSdk::instance->hasInit);
  EXPECT_EQ(info.gameId, "mergecubes");
  EXPECT_EQ(info.system, "android");
  EXPECT_EQ(info.idfa, "ad-id-1");
  EXPECT_EQ(info.appVersion, "1.2.3");
  EXPECT_EQ(info.deviceId, "dev-9");
  EXPECT_EQ(info.channel, "facebook");
  EXPECT_EQ(info.packageName, "com.velnora.mergecubes");
  EXPECT_EQ(bridge->StaticInfoReads(), 1);
  EXPECT_TRUE(log->Contains("Velnora CAdTarvoGetAttribution"));
  EXPECT_TRUE(log->Contains("jex:get attribution correct"));
  // No redeem settings in the test: the client does not open and no cash-out screen is asked for.
  EXPECT_TRUE(log->Contains("Velnora CAdTarvo OpenJexFail rd is open fail with msg: "));
}

TEST_F(VelnoraSdkTest, AStaticInfoWithMissingFieldsGivesEmptyTextsAndStillAndroid) {
  platform::Node::Create("JexSdk")->AddComponent<JexNS::JexSdk>();
  // Text that cannot be parsed leaves the fields empty instead of stopping the start, but system
  // still comes out as android without a platform field to take it from.
  bridge->SetStaticInfo("not json at all");
  StartUp();
  bridge->DeliverAttribution({"", ""});
  const JexNS::InitInfo& info = JexNS::JexSdk::instance->initInfo;
  EXPECT_EQ(info.system, "android");
  EXPECT_EQ(info.gameId, "");
  EXPECT_EQ(info.packageName, "");
  EXPECT_EQ(info.channel, "");
}

TEST_F(VelnoraSdkTest, AnOpenRedeemClientBringsUpTheCashOutScreen) {
  int opened = 0;
  auto onOpen = [&](const Velnora::ToolUtil::MessageEntity*) { ++opened; };
  // The listener counts in a local variable by reference, so it must not be called after the test
  // body ends; TearDown clears it.
  Velnora::ToolUtil::MessageCenter::AddMsgListener(
      "OpenCashOutView", Velnora::ToolUtil::DelMessageDelivery::Of(onOpen, &opened));
  Velnora::Ad::CAdTarvo::OpenJexFail("did not pass the rule");
  EXPECT_EQ(opened, 0);
  // A failure sends no message and a success sends one. The listener has to run before
  // OpenJexSuccess returns, as the count is read right after it.
  Velnora::Ad::CAdTarvo::OpenJexSuccess(JexNS::JexConfig{});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(log->Contains("Velnora CAdTarvoOpenJexSuccess"));
  EXPECT_TRUE(log->Contains("Velnora CAdTarvoJex is open fail with msg: did not pass the rule"));
}

}  // namespace
