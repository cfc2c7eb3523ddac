// redeem-server: the reference redeem server for development and tests.
//   redeem-server --config sample_config.json --key-file redeem.key [--port 8080] [--db subs.db]
// The key may also come from --key, MC_REDEEM_KEY or the settings file.
#include <csignal>
#include <iostream>

#include "platform/cli/command_line.h"
#include "redeem_server.h"
#include "transport_key.h"

namespace {

redeemserver::RedeemServer* running = nullptr;

void OnSignal(int) {
  if (running) running->Stop();
}

}  // namespace

int main(int argc, char** argv) {
  platform::CommandLine app{"Reference redeem server (loopback by default)"};
  redeemserver::ServerOptions options;
  std::string settingsFile;
  std::string key;
  std::string keyFile;
  std::string fault = "none";
  app.add_option("--config", options.configPath, "configuration document (JSON)")->required();
  auto* keyOption = app.add_option("--key", key, "16-character transport key (else --key-file or redeem.key)");
  app.add_option("--key-file", keyFile, "file holding the transport key")->excludes(keyOption);
  app.add_option("--settings", settingsFile, "settings file with redeem.key");
  app.add_option("--bind", options.bindAddress, "address to bind")->capture_default_str();
  app.add_option("--port", options.port, "port (0: any free port)")->capture_default_str();
  app.add_option("--db", options.databasePath, "SQLite file of the submissions")->capture_default_str();
  app.add_option("--per-device", options.submissionsPerDevice, "accepted submissions per device")->capture_default_str();
  app.add_option("--max-body", options.maxBodyBytes, "largest request body in bytes")->capture_default_str();
  app.add_option("--workers", options.workers, "connections served at once")->capture_default_str();
  app.add_option("--fault", fault, "none, http500, slow, garbage or refuse")->capture_default_str();
  app.add_option("--slow-seconds", options.slowSeconds, "delay of the slow fault")->capture_default_str();
  app.add_flag("--control", options.controlEndpoint, "enable POST /control/fault from loopback peers");
  if (int code = app.Parse(argc, argv); code >= 0) return code;

  std::string error;
  auto transportKey = redeemserver::TransportKey::Resolve(key, keyFile, settingsFile, &error);
  if (!transportKey) {
    std::cerr << "redeem-server: " << error << "\n";
    return 2;
  }
  options.key = *transportKey;
  auto mode = redeemserver::ParseFaultMode(fault);
  if (!mode) {
    std::cerr << "redeem-server: unknown fault " << fault << "\n";
    return 2;
  }
  options.fault = *mode;

  redeemserver::RedeemServer server(options);
  if (!server.Start(&error)) {
    std::cerr << "redeem-server: " << error << "\n";
    return 1;
  }
  running = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "redeem-server listening on " << server.BaseUrl() << std::endl;
  return server.Run() ? 0 : 1;
}
