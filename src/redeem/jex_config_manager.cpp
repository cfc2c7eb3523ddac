/*
 * Obtains the configuration from the server or, failing that, from the cache file, and hands it to
 * loadConfigFinish. A request error or an unreadable answer leads to LoadFromFile, and a missing
 * or unreadable cache leads to Retry, which starts LoadConfig again after a wait. A readable cache
 * ends the run without asking the server again. The finish callback gets no value only when the
 * attempts are used up. Requests and waits capture `this`, so the manager must live as long as its
 * host can deliver them.
 */
#include "redeem/jex_config_manager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/app_data.h"
#include "platform/core/log.h"
#include "redeem/jex_base.h"
#include "redeem/jex_host.h"
#include "redeem/jex_sdk.h"
#include "redeem/json.h"

namespace JexNS {

JexConfigManager::JexConfigManager(JexHost& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo)
    : host(host), initInfo(std::move(initInfo)), loadConfigFinish(std::move(loadConfigFinish)) {}

std::string JexConfigManager::BuildRequest(const InitInfo& initInfo) {
  JsonMap request;
  request.Set("gameId", initInfo.gameId);
  request.Set("system", initInfo.system);
  request.Set("packageName", initInfo.packageName);
  request.Set("deviceId", initInfo.deviceId);
  request.Set("idfa", initInfo.idfa);
  request.Set("channel", initInfo.channel);
  request.Set("appVersion", initInfo.appVersion);
  return Json::Serialize(JsonValue(std::move(request)));
}

void JexConfigManager::LoadConfig() {
  std::string body = BuildRequest(initInfo);
  JexBase::Log("read to send " + JexSdk::RULE_URL + " " + JexBase::MaskForLog(Json::Deserialize(body)));
  JexBase::HttpPostJson(
      host, JexSdk::RULE_URL, body, JexSdk::AES_SECRET,
      [this](const std::optional<std::string>& text) { OnAnswer(text); },
      [this](int64_t code, const std::string& message) {
        JexBase::Log("load http config error" + std::to_string(code) + " " + message);
        LoadFromFile();
      });
}

void JexConfigManager::OnAnswer(const std::optional<std::string>& text) {
  auto config = JexConfig::Parse(text);
  if (!config) {
    LoadFromFile();
    return;
  }
  JexBase::Log("save config to file " + fileName);
  // Parse gives no value for absent text, so `*text` is present here. A failed write is only
  // logged; the configuration in memory is still delivered.
  if (!WriteCache(*text)) JexBase::Log("could not write the config file " + fileName);
  if (loadConfigFinish) loadConfigFinish(std::move(config));
}

bool JexConfigManager::WriteCache(const std::string& text) const {
  std::string path = platform::AppData::PathOf(fileName);
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out so that a full disk shows in the stream state tested next. The
    // enclosing scope then closes the file before the rename.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  // Replaces the old cache in one step; until then the previous document stays in place.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void JexConfigManager::LoadFromFile() {
  JexBase::Log("load config from file " + fileName);
  std::string path = platform::AppData::PathOf(fileName);
  std::error_code error;
  // Also serves as the existence test: a first run without a cache fails here and goes straight to
  // Retry.
  auto size = std::filesystem::file_size(path, error);
  if (error) {
    JexBase::Log("load from file error");
    Retry();
    return;
  }
  // A damaged cache is named with its size, never its content (binary, up to megabytes).
  auto unreadable = [&](std::string why) {
    if (why.size() > 100) why = why.substr(0, 100) + "...";
    platform::Log::Warn("cached configuration unreadable: " + why + ", " + std::to_string(size) + " bytes");
    Retry();
  };
  // Compared before reading, so an oversized file is never loaded into memory.
  if (size > Json::kMaxInputBytes)
    return unreadable("larger than " + std::to_string(Json::kMaxInputBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable("cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  auto config = JexConfig::Read(text.str(), why);
  if (!config) return unreadable(why);
  JexBase::Log("load from file success");
  if (loadConfigFinish) loadConfigFinish(std::move(config));
}

// Counts down from 3: the first two failures leave 2 and 1 and schedule another load, the third
// leaves 0 and reports no configuration. That makes three loads with two waits between them.
void JexConfigManager::Retry() {
  --tryTimes;
  JexBase::Log("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " +
               std::to_string(tryTimes));
  if (tryTimes >= 1) {
    host.After(waitSeconds, [this]() { LoadConfig(); });
    return;
  }
  JexBase::Log("load config fail with try all times");
  if (loadConfigFinish) loadConfigFinish(std::nullopt);
}

}  // namespace JexNS
