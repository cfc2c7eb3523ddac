// Every reader of outside text (remote configuration, the language table, the player's stored
// values, the audio settings) refuses input nested too deep or too large before it recurses: one
// clear log line, the defaults kept, no crash.
#include <cstdlib>
#include <fstream>
#include <functional>

#include "game/data/local_data_model.h"
#include "platform/core/settings.h"
#include "platform/remote/desktop_remote_config_service.h"
#include "platform/store/preference_store.h"
#include "support/test_env.h"
#include "util/audio/local_music_info.h"
#include "util/localization/language_table.h"

namespace {

class OutsideInputTest : public testsupport::QuietTest {
 protected:
  void TearDown() override {
    platform::Settings::Current().Clear();
    QuietTest::TearDown();
  }
};

std::string DeepObjects(const std::string& inner, int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  return text + inner + std::string(static_cast<size_t>(levels), '}');
}
std::string DeepArrays(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// The texts a probe of the game found crashing it, and a very large one.
std::vector<std::pair<std::string, std::string>> HostileTexts() {
  return {
      {"objects 22000 deep", "{\"x\":" + DeepObjects("1", 22000) + "}"},
      {"arrays 65000 deep", "{\"x\":" + DeepArrays(65000) + "}"},
      {"arrays at the top", DeepArrays(65000)},
      {"5 MB", "{\"x\":\"" + std::string(size_t{5} * 1024 * 1024, 'x') + "\"}"},
  };
}

TEST_F(OutsideInputTest, RemoteConfigurationKeepsItsDefaults) {
  platform::DesktopRemoteConfigService service;
  service.SetDefaultsAsync({{"x", platform::RemoteConfigValue(std::string("default"))}}, nullptr);
  platform::Settings::Current().Set("remote.config_file", dataDir->File("remote.json"));
  platform::Settings::Current().Set("remote.max_fetches_per_hour", "100");
  for (const auto& [name, text] : HostileTexts()) {
    std::ofstream(dataDir->File("remote.json"), std::ios::trunc) << text;
    log->Clear();
    bool failed = false;
    service.FetchAsync(std::chrono::seconds(0), [&](const platform::TaskResult& result) {
      failed = result.state == platform::TaskState::Faulted;
    });
    EXPECT_TRUE(failed) << name;
    EXPECT_EQ(log->Count("is refused"), 1u) << name;
    service.ActivateAsync(nullptr);
    EXPECT_EQ(service.GetValue("x").Describe(), "\"default\"") << name;
  }
}

// A fetch limit beyond the int range is refused like any bad value: the default limit holds and the
// first fetch is not throttled.
TEST_F(OutsideInputTest, AnOutOfRangeFetchLimitKeepsTheDefault) {
  std::ofstream(dataDir->File("remote.json")) << R"({"x": "fetched"})";
  platform::Settings::Current().Set("remote.config_file", dataDir->File("remote.json"));
  for (const char* limit : {"1e10", "-1e10", "3e9"}) {
    setenv("MC_REMOTE_MAX_FETCHES_PER_HOUR", limit, 1);
    platform::DesktopRemoteConfigService service;
    bool completed = false;
    service.FetchAsync(std::chrono::seconds(0), [&](const platform::TaskResult& result) {
      completed = result.state == platform::TaskState::Completed;
    });
    EXPECT_TRUE(completed) << limit;
    EXPECT_TRUE(log->Contains("remote.max_fetches_per_hour is out of range")) << limit;
  }
  unsetenv("MC_REMOTE_MAX_FETCHES_PER_HOUR");
}

TEST_F(OutsideInputTest, LanguageTableReadsNoRows) {
  for (const auto& [name, text] : HostileTexts()) {
    log->Clear();
    EXPECT_TRUE(ToolUtil::LanguageTable::Parse(text, "LanguageConfig").empty()) << name;
    EXPECT_EQ(log->Count("LanguageConfig is refused"), 1u) << name;
  }
}

TEST_F(OutsideInputTest, StoredPlayerValuesReadAsMissing) {
  for (const auto& [name, text] : HostileTexts()) {
    platform::Prefs().SetString(LocalDataModel::StoreKey(LocalDataKey::Coin), text);
    log->Clear();
    EXPECT_EQ(LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::Coin), 0) << name;
    EXPECT_EQ(log->Count("refused"), 1u) << name;
    EXPECT_FALSE(util::LocalMusicInfo::FromJson(text).has_value()) << name;
  }
}

}  // namespace
