// The game run headless (the mergecubes program) against the reference redeem server on loopback:
// the configuration and clock answers are handled within a short run of the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/store/sqlite_store.h"
#include "redeem/child_process.h"
#include "redeem/redeem_client_fixture.h"
#include "redeem/redeem_test_data.h"
#include "redeem_server.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HeadlessApp, HandlesTheRedeemServersAnswersWithinItsRun) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("server_config.json")) << redeemtest::SampleConfigText();
  redeemserver::ServerOptions options;
  options.configPath = dir.File("server_config.json");
  options.key = redeemtest::kKey;
  redeemserver::RedeemServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  server.RunInBackground();
  std::ofstream(dir.File("settings.json"))
      << R"({"redeem":{"base_url":")" << server.BaseUrl() << R"(","key":")" << redeemtest::kKey << "\"}}";

  auto run = redeemtest::RunChild(MC_GAME_PROGRAM, {"--headless", "--after", "2", "--seed", "5", "--data-dir",
                                                    dir.Path(), "--settings", dir.File("settings.json")});
  server.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The configuration answer was handled: cached as received, and the client opened.
  EXPECT_EQ(ReadFile(dir.File("jex_config.dat")), redeemtest::SampleConfigText());
  std::string log = ReadFile(dir.File("mergecubes.log"));
  EXPECT_NE(log.find("event log jex_open is_open=True"), std::string::npos) << log;
  EXPECT_NE(log.find("Jex is open success with config"), std::string::npos) << log;
  // The clock answer too: the first day counted.
  auto store = platform::SqliteStore::Open(dir.File("prefs.db"));
  EXPECT_EQ(store->GetInt("JEX_active_day", 0), 1);
  EXPECT_EQ(store->GetInt("JEX_open_times", 0), 1);
}
