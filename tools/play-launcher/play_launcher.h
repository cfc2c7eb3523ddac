#pragma once
// What the play command runs: the game, and around it the reference redeem server when the
// settings name none. The server gets the game's data folder for its key and database, the game
// gets the server's address and key through a settings layer of its own (the player's
// settings.json is never written), and the server is stopped when the game ends however it ends.
#include <string>
#include <vector>

namespace playlauncher {

struct LaunchOptions {
  std::string game;          // the mergecubes executable
  std::string server;        // the redeem-server executable
  std::string serverConfig;  // the configuration document the local server serves
  double startSeconds = 10;  // how long the server may take to report its address
  std::vector<std::string> gameArgs;
};

class PlayLauncher {
 public:
  // The generated settings layer in the data folder, "redeem-local-<launcher pid>.json": each
  // launcher its own, so a game never reads another launcher's server. Removed when the game ends.
  static constexpr const char* kSettingsLayerPrefix = "redeem-local-";
  static std::string SettingsLayerName();

  explicit PlayLauncher(LaunchOptions options) : _options(std::move(options)) {}
  // The game's exit code (128 + signal when a signal ended it); 1 when the server cannot start.
  int Run();

 private:
  // The game's --data-dir and --settings, read from its arguments as the game reads them.
  void ScanGameArgs();
  // Loads the settings the game will load. False when one cannot be read (the game reports it).
  bool LoadPlayerSettings();
  // Replaces the launcher with the game, arguments unchanged.
  int ExecGame();
  int RunWithLocalServer();

  LaunchOptions _options;
  std::string _dataDir;
  std::vector<std::string> _settingsFiles;
  bool _help = false;
  bool _defaultSettings = false;  // the data folder's settings.json is loaded (no --settings given)
};

}  // namespace playlauncher
