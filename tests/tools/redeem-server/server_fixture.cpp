#include "server_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace servertest {

std::string SampleConfigPath() {
  const char* source = std::getenv("MC_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tools/redeem-server/sample_config.json";
}

std::string SampleConfigText() {
  std::ifstream in(SampleConfigPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ServerTest::TearDown() {
  if (server) server->Stop();
  QuietTest::TearDown();
}

void ServerTest::StartServer(redeemserver::ServerOptions options) {
  if (options.configPath.empty()) options.configPath = SampleConfigPath();
  if (options.key.empty()) options.key = kKey;
  if (options.database == ":memory:") options.database = DbPath();
  server = std::make_unique<redeemserver::RedeemServer>(options);
  std::string error;
  ASSERT_TRUE(server->Start(&error)) << error;
  server->RunInBackground();
}

std::string ServerTest::ValidBody(const std::string& deviceId) {
  auto items = redeemload::SubmissionMaker::ItemsOf(SampleConfigText());
  if (!items || items->empty()) {
    ADD_FAILURE() << "no items in " << SampleConfigPath();
    return "";
  }
  return redeemload::SubmissionMaker(kKey, *items).Body(redeemload::SubmissionKind::Valid, deviceId, random);
}

}  // namespace servertest
