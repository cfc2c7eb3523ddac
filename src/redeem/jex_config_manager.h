#pragma once
// Fetches the configuration, keeps the last good document in the cache file, falls back to it, and
// retries three times 10 s apart when neither the server nor the cache gives a configuration.
#include <functional>
#include <optional>
#include <string>

#include "redeem/init_info.h"
#include "redeem/jex_config.h"

namespace JexNS {

class JexHost;

using LoadConfigFinish = std::function<void(std::optional<JexConfig> config)>;

class JexConfigManager {
 public:
  static constexpr const char* CACHE_FILE = "jex_config.dat";

  JexConfigManager(JexHost& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo);

  void Init() { LoadConfig(); }
  void LoadConfig();

  // The request body: the install description with its keys in the server's order.
  static std::string BuildRequest(const InitInfo& initInfo);

 private:
  void OnAnswer(const std::optional<std::string>& text);
  void LoadFromFile();
  void Retry();
  // Replaces the cache file through a temporary file, so a crash never leaves half a document.
  bool WriteCache(const std::string& text) const;

  std::string fileName = CACHE_FILE;
  JexHost& host;
  InitInfo initInfo;
  LoadConfigFinish loadConfigFinish;
  int tryTimes = 3;
  int waitSeconds = 10;
};

}  // namespace JexNS
