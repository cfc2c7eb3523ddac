#include "redeem/jex_sdk.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/engine/node.h"
#include "platform/net/url_policy.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_bridge.h"
#include "redeem/jex_callback_manager.h"
#include "redeem/jex_config_manager.h"
#include "redeem/jex_host.h"
#include "redeem/jex_pop_manager.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"

namespace JexNS {

std::string JexSdk::RULE_URL;
std::string JexSdk::CASH_URL;
std::string JexSdk::TIME_UTL;
std::string JexSdk::AES_SECRET;
JexSdk* JexSdk::instance = nullptr;
JexStatus JexSdk::jexStatus = JexStatus::NOT_INIT;

JexSdk::JexSdk() = default;
JexSdk::~JexSdk() = default;

bool JexSdk::LoadSettings(std::string* problem) {
  RULE_URL.clear();
  CASH_URL.clear();
  TIME_UTL.clear();
  AES_SECRET.clear();
  const auto& settings = platform::Settings::Current();
  std::string base = settings.GetString(SETTING_BASE_URL);
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string key = settings.GetText(SETTING_KEY).value_or("");
  auto fail = [problem](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  if (base.empty()) return fail(std::string(SETTING_BASE_URL) + " is not set");
  if (!platform::UrlPolicy::IsSecureOrLoopback(base))
    return fail(std::string(SETTING_BASE_URL) + " must be https (plain http only to this machine)");
  bool printable = key.size() == 16;
  for (char c : key) printable = printable && c >= 0x20 && c <= 0x7E;
  if (!printable) return fail(std::string(SETTING_KEY) + " must be 16 ASCII characters");
  RULE_URL = base + "/mulitConfigV2_1";
  CASH_URL = base + "/submitV2_1";
  TIME_UTL = base + "/timestamp";
  AES_SECRET = key;
  platform::Log::Info("redeem: server " + base);
  if (problem) problem->clear();
  return true;
}

void JexSdk::Awake() {
  if (instance && instance != this) {
    JexBase::Log("object exists!");
    Component::Destroy(this);
    return;
  }
  instance = this;
  platform::Node::DontDestroyOnLoad(node());
  // Without usable settings the client stays closed and with it the whole reward economy: the one
  // thing about the redeem client a player or an operator must see on the terminal.
  if (!LoadSettings(&_settingsProblem)) {
    if (platform::Settings::Current().GetString(SETTING_BASE_URL).empty())
      platform::Log::Warn("redeem: no server configured (redeem.base_url); cash-out stays closed");
    else
      platform::Log::Warn("redeem: settings unusable: " + _settingsProblem + "; cash-out stays closed");
  }
  _host = std::make_unique<JexHost>(Life());
  jexCallbackManager = std::make_unique<JexCallbackManager>(*this);
  achievementManager = std::make_unique<JexAchievementManager>(*_host);
}

void JexSdk::OnDestroy() {
  // A duplicate removed by Awake must not reset the state of the live client.
  if (instance != this) return;
  instance = nullptr;
  jexStatus = JexStatus::NOT_INIT;
}

void JexSdk::Init(const InitInfo& info, OpenJexSuccess success, OpenJexFail fail) {
  openJexSuccess = std::move(success);
  openJexFail = std::move(fail);
  InnerInit(info);
}

void JexSdk::InnerInit(const InitInfo& info) {
  // Only the first call starts a load. A later Init just replaces the callbacks, and a load still
  // running reports to the new ones.
  if (hasInit) return;
  initInfo = info;
  JexBase::Log("init the sdk object!");
  hasInit = true;
  jexStatus = JexStatus::INITING;
  // Unusable settings close the client before any load starts, so the fail callback runs inside
  // Init.
  if (!_settingsProblem.empty()) {
    jexStatus = JexStatus::JEX_CLOSE;
    if (openJexFail) openJexFail("redeem settings unusable: " + _settingsProblem);
    return;
  }
  _configManager = std::make_unique<JexConfigManager>(
      *_host, [this](std::optional<JexConfig> config) { LoadConfigFinish(std::move(config)); }, initInfo);
  _configManager->Init();
}

void JexSdk::LoadConfigFinish(std::optional<JexConfig> config) {
  if (!config) {
    jexStatus = JexStatus::JEX_CLOSE;
    if (openJexFail) openJexFail("did not pass the rule");
    return;
  }
  jexConfig = std::move(config);
  // Sent before the isSuccess test, so a refused configuration is logged too; a missing one has
  // already returned.
  UploadLog("jex_open",
            {{"jex_sdk_version", JEX_SDK_VERSION},
             {"is_open", jexConfig->isSuccess ? "True" : "False"},
             {"open_times", std::to_string(JexStore::GetInt(JexAchievementManager::OPEN_TIMES, 0))}});
  if (!jexConfig->isSuccess) {
    jexStatus = JexStatus::JEX_CLOSE;
    if (openJexFail) openJexFail("did not pass the rule");
    return;
  }
  // Rules and status are in place before the success callback, which can therefore use both.
  jexPopManager = std::make_unique<JexPopManager>(*jexConfig);
  jexStatus = JexStatus::JEX_OPEN;
  if (openJexSuccess) openJexSuccess(*jexConfig);
  // Read after the callback, so values it stores are included. An empty store sends an empty
  // string, not "{}".
  auto all = JexStore::GetAll();
  std::string archieves;
  if (!all.empty()) {
    JsonMap map;
    for (auto& [key, value] : all) map.Set(key, value);
    archieves = Json::Serialize(JsonValue(std::move(map)));
  }
  UploadLog("jex_status", {{"archieves", archieves}});
}

void JexSdk::UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) {
  JexBridge::Current().UploadLog(eventName, params);
}

}  // namespace JexNS
