#pragma once
// A reference server on a free loopback port with its submissions in a temporary SQLite file, and
// valid submissions made the way the load generator makes them.
#include <memory>
#include <random>
#include <string>

#include "redeem_server.h"
#include "submission_maker.h"
#include "support/test_env.h"

namespace servertest {

inline constexpr const char* kKey = "test-key-0123456";

// The sample configuration shipped with the server.
std::string SampleConfigPath();
std::string SampleConfigText();

// A started server (serving on its own thread) with `options` completed by the sample configuration
// and the test key; none, with `error`, when it did not start.
std::unique_ptr<redeemserver::RedeemServer> LaunchServer(redeemserver::ServerOptions options,
                                                         std::string* error);

class ServerTest : public testsupport::QuietTest {
 protected:
  void TearDown() override;
  // Starts a server with `options` completed by the sample configuration, the test key and a
  // database file (unless the test set them).
  void StartServer(redeemserver::ServerOptions options = {});
  std::string DbPath() const { return dataDir->File("submissions.db"); }
  // The encrypted body of a valid submission from `deviceId`.
  std::string ValidBody(const std::string& deviceId);

  std::unique_ptr<redeemserver::RedeemServer> server;
  std::mt19937 random{7};
};

}  // namespace servertest
