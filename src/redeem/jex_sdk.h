#pragma once
// The redeem client object: one per process, created with the first scene and kept across scene
// loads. It owns the client's status, configuration, rules, counters and submissions.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "redeem/init_info.h"
#include "redeem/jex_config.h"
#include "redeem/jex_status.h"

namespace JexNS {

class JexHost;
class JexCallbackManager;
class JexAchievementManager;
class JexPopManager;
class JexConfigManager;

using OpenJexSuccess = std::function<void(const JexConfig& config)>;
using OpenJexFail = std::function<void(const std::string& message)>;

class JexSdk : public platform::Behaviour {
 public:
  // Deployment settings: the server's base address and the 16-character transport key.
  static constexpr const char* SETTING_BASE_URL = "redeem.base_url";
  static constexpr const char* SETTING_KEY = "redeem.key";
  static constexpr const char* JEX_SDK_VERSION = "jexv2-v0.2.1";

  // Filled from the settings when the client object wakes; empty when the settings are unusable.
  static std::string RULE_URL;
  static std::string CASH_URL;
  static std::string TIME_UTL;
  static std::string AES_SECRET;

  static JexSdk* instance;
  static JexStatus jexStatus;

  JexSdk();
  ~JexSdk() override;

  void Awake() override;
  void OnDestroy() override;

  void Init(const InitInfo& initInfo, OpenJexSuccess success, OpenJexFail fail);
  JexHost& Host() { return *_host; }
  static void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params);

  // Reads the settings into the endpoint fields. On a missing or unsafe setting the fields stay
  // empty and `problem` says which (the key itself is never written anywhere).
  static bool LoadSettings(std::string* problem);

  InitInfo initInfo;
  std::optional<JexConfig> jexConfig;
  bool hasInit = false;
  std::unique_ptr<JexCallbackManager> jexCallbackManager;
  std::unique_ptr<JexAchievementManager> achievementManager;
  std::unique_ptr<JexPopManager> jexPopManager;
  OpenJexSuccess openJexSuccess;
  OpenJexFail openJexFail;

 private:
  void InnerInit(const InitInfo& initInfo);
  void LoadConfigFinish(std::optional<JexConfig> config);

  std::string _settingsProblem;
  std::unique_ptr<JexHost> _host;
  std::unique_ptr<JexConfigManager> _configManager;
};

}  // namespace JexNS
