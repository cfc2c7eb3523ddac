/*
 * Writes the document to a file, starts a redeem server on it and points the client there through
 * the settings. The caller owns the server and stops it.
 */
#include "support/redeem/loopback_redeem_server.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/settings.h"
#include "redeem/jex_sdk.h"

namespace testsupport {

std::unique_ptr<redeemserver::RedeemServer> StartLoopbackRedeemServer(const std::string& folder,
                                                                      const std::string& key,
                                                                      const std::string& document) {
  const std::string configPath = folder + "/server_config.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Start().
  std::ofstream(configPath) << document;
  redeemserver::ServerOptions options;
  options.configPath = configPath;
  options.key = key;
  options.submissionsPerDevice = 50;
  auto server = std::make_unique<redeemserver::RedeemServer>(options);
  std::string error;
  if (!server->Start(&error)) {
    ADD_FAILURE() << "redeem server: " << error;
    return nullptr;
  }
  server->RunInBackground();
  // Written only after a successful start, so a failed one leaves the settings as they were.
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_BASE_URL, server->BaseUrl());
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_KEY, key);
  return server;
}

}  // namespace testsupport
