#pragma once
// Settings of the operators' console (redeem-server --console-port …).
#include <string>

namespace redeemserver {

struct ConsoleOptions {
  int port = -1;  // -1: no console; 0: any free port
  std::string bind = "127.0.0.1";
  // TLS is terminated in front of the console: cookies carry Secure and browsers are told to keep
  // to https.
  bool behindTls = false;
  // The proxy in front sets X-Forwarded-For: the peer's address is its last entry (for the audit
  // trail and the sign-in limit). Only with a proxy that overwrites the header.
  bool trustProxy = false;
  int sessionSeconds = 8 * 3600;  // a session ends this long after sign-in
  int idleSeconds = 30 * 60;      // … or after this long without a request
  int attemptWindowSeconds = 15 * 60;
  int failuresPerName = 5;      // failed sign-ins per operator name within the window
  int failuresPerAddress = 20;  // … and per peer address
  int pageSize = 50;
};

}  // namespace redeemserver
