/*
 * Gives each test a fresh client environment and takes it down again. SetUp resets the engine,
 * makes a new headless backend, clears the settings and installs a bridge that records into
 * events. TearDown destroys the client object before resetting the engine under it, then removes
 * the installed HTTP client, bridge and clock source, so that these globals do not carry over to
 * the next test.
 */
#include "redeem/redeem_client_fixture.h"

#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/net/curl_http_client.h"
#include "redeem/jex_clock.h"

namespace redeemtest {

void RedeemClientTest::SetUp() {
  QuietTest::SetUp();
  platform::Engine::Instance().Reset();
  backend = std::make_unique<platform::HeadlessBackend>();
  platform::Settings::Current().Clear();
  JexNS::JexBridge::Install(std::make_unique<RecordingBridge>(&events));
}

void RedeemClientTest::TearDown() {
  DestroySdk();
  platform::Engine::Instance().Reset();
  platform::HttpClient::Install(nullptr);
  JexNS::JexBridge::Install(nullptr);
  JexNS::JexClock::SetSource(nullptr);
  platform::Settings::Current().Clear();
  QuietTest::TearDown();
}

void RedeemClientTest::UseServer(const std::string& baseUrl, const std::string& key) {
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_BASE_URL, baseUrl);
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_KEY, key);
}

JexNS::JexSdk* RedeemClientTest::CreateSdk() {
  sdkNode = platform::Node::Create("JexSdk");
  return sdkNode->AddComponent<JexNS::JexSdk>();
}

void RedeemClientTest::DestroySdk() {
  // Makes a second call harmless, as when a test has already destroyed the client before TearDown.
  if (!sdkNode) return;
  platform::Node::DestroyImmediate(sdkNode);
  sdkNode = nullptr;
}

JexNS::InitInfo RedeemClientTest::Info() const {
  JexNS::InitInfo info;
  info.gameId = "game-7";
  info.idfa = "idfa-secret";
  info.appVersion = "1.2.3";
  info.deviceId = "device-secret";
  info.channel = "organic";
  info.packageName = "com.velnora.mergecubes";
  return info;
}

}  // namespace redeemtest
