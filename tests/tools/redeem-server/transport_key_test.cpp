// Where the tools take the transport key from, and that no message ever shows it.
#include "transport_key.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/settings.h"
#include "support/test_env.h"

namespace {

using redeemserver::TransportKey;

TEST(TransportKey, FromFileFlagOrSetting) {
  testsupport::TempDir dir;
  const std::string good = "file-key-0123456";
  std::ofstream(dir.File("key")) << good << "\r\n";
  std::ofstream(dir.File("long")) << good << "x\n";
  std::ofstream(dir.File("short")) << "file-key\n";
  std::ofstream(dir.File("settings.json")) << R"({"redeem":{"key":"settings-key-012"}})";
  struct Case {
    std::string flag, file, settings;
    std::optional<std::string> key;
  } cases[] = {
      {"", dir.File("key"), "", good},
      {"flag-key-0123456", dir.File("key"), "", "flag-key-0123456"},
      {"", "", dir.File("settings.json"), "settings-key-012"},
      {"", dir.File("key"), dir.File("settings.json"), good},
      {"", "", dir.File("missing.json"), std::nullopt},
      {"flag-key", "", "", std::nullopt},
      {"", dir.File("long"), "", std::nullopt},
      {"", dir.File("short"), "", std::nullopt},
      {"", dir.File("missing"), "", std::nullopt},
  };
  for (const auto& c : cases) {
    platform::Settings::Current().Clear();
    std::string error;
    auto key = TransportKey::Resolve(c.flag, c.file, c.settings, &error);
    EXPECT_EQ(key, c.key) << c.flag << " " << c.file;
    EXPECT_EQ(error.empty(), c.key.has_value()) << error;
    EXPECT_EQ(error.find("file-key"), std::string::npos) << error;
    EXPECT_EQ(error.find("flag-key"), std::string::npos) << error;
  }
  platform::Settings::Current().Clear();
}

}  // namespace
