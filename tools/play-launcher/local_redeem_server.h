#pragma once
// The reference redeem server run for one game session: on 127.0.0.1, on the port the system picks
// (the server binds port 0 and reports its address, so no port is chosen and then lost to another
// program), with its key file and database in the game's data folder.
#include <optional>
#include <string>
#include <utility>

#include "child_process.h"

namespace playlauncher {

struct LocalServerOptions {
  std::string program;       // the redeem-server executable
  std::string configPath;    // the configuration document it serves
  std::string dataFolder;    // key file, database and log go here
  double startSeconds = 10;  // how long it may take to report its address
};

class LocalRedeemServer {
 public:
  static constexpr const char* kKeyFile = "redeem-server.key";
  static constexpr const char* kDatabase = "redeem-server.db";
  static constexpr const char* kLog = "redeem-server.log";

  // The transport key in the data folder, made (16 random characters, mode 0600) on the first run.
  // None (with `error`) when it can be neither read nor made.
  static std::optional<std::string> LoadOrCreateKey(const std::string& dataFolder, std::string* error);

  // Starts the server (its key made first with LoadOrCreateKey) and waits until it reports its address. None
  // (with `error`, naming the server's own messages) when it ends or stays silent first; nothing is left
  // running then.
  static std::optional<LocalRedeemServer> Start(const LocalServerOptions& options, std::string* error);

  LocalRedeemServer(LocalRedeemServer&& other) noexcept
      : _process(other._process), _stdoutFd(other._stdoutFd), _baseUrl(std::move(other._baseUrl)) {
    other._stdoutFd = -1;
  }
  LocalRedeemServer(const LocalRedeemServer&) = delete;
  LocalRedeemServer& operator=(const LocalRedeemServer&) = delete;
  LocalRedeemServer& operator=(LocalRedeemServer&&) = delete;

  const std::string& BaseUrl() const { return _baseUrl; }
  ChildProcess& Process() { return _process; }
  // SIGTERM, then SIGKILL after a few seconds.
  void Stop();

 private:
  LocalRedeemServer(ChildProcess process, int stdoutFd, std::string baseUrl)
      : _process(process), _stdoutFd(stdoutFd), _baseUrl(std::move(baseUrl)) {}
  ChildProcess _process;
  int _stdoutFd;  // kept open for the server's lifetime: a later write must not end it with SIGPIPE
  std::string _baseUrl;
};

}  // namespace playlauncher
