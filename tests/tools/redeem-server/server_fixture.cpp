#include "server_fixture.h"

#include "support/sample_redeem_document.h"

namespace servertest {

std::string SampleConfigPath() { return testsupport::SourceFile("tools/redeem-server/sample_config.json"); }

std::string SampleConfigText() { return testsupport::SampleRedeemDocument(); }

void ServerTest::TearDown() {
  // Stops the server before the base fixture's own teardown runs.
  if (server) server->Stop();
  QuietTest::TearDown();
}

std::unique_ptr<redeemserver::RedeemServer> LaunchServer(redeemserver::ServerOptions options,
                                                         std::string* error) {
  // A configuration kept in the database leaves the path empty, so the sample file cannot stand in
  // for it.
  if (options.configPath.empty() && !options.configFromDatabase) options.configPath = SampleConfigPath();
  if (options.key.empty()) options.key = kKey;
  auto server = std::make_unique<redeemserver::RedeemServer>(options);
  if (!server->Start(error)) return nullptr;
  server->RunInBackground();
  return server;
}

void ServerTest::StartServer(redeemserver::ServerOptions options) {
  // ":memory:" is taken to mean that the test chose no database.
  if (options.database == ":memory:") options.database = DbPath();
  std::string error;
  server = LaunchServer(options, &error);
  ASSERT_TRUE(server) << error;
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
