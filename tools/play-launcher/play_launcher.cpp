#include "play_launcher.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "local_redeem_server.h"
#include "platform/core/app_data.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/settings.h"
#include "private_file.h"

namespace playlauncher {
namespace {

constexpr const char* kBaseUrl = "redeem.base_url";
constexpr const char* kKey = "redeem.key";

// The value of `--name VALUE` or `--name=VALUE` at args[i] (advancing i past it), else none.
const std::string* OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                               std::string& inlineValue) {
  // The bounds test keeps a name in last place, with no value after it, from reading past the end.
  if (args[i] == name && i + 1 < args.size()) return &args[++i];
  // rfind at position 0 is a prefix test: for --data-dir, the argument --data-dir=/tmp/x gives
  // /tmp/x and --data-dir= gives an empty string.
  if (args[i].rfind(name + "=", 0) == 0) {
    inlineValue = args[i].substr(name.size() + 1);
    return &inlineValue;
  }
  return nullptr;
}

// The launcher takes INT, TERM, HUP and CHLD from a descriptor; children get the old mask back.
int BlockSignals(sigset_t& old) {
  sigset_t mask;
  sigemptyset(&mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&mask, s);
  // signalfd delivers only blocked signals; left unblocked, a SIGINT or SIGTERM would take its
  // default action and end the launcher before it could stop the server.
  sigprocmask(SIG_BLOCK, &mask, &old);
  ChildProcess::SetInheritedMask(old);
  return signalfd(-1, &mask, SFD_CLOEXEC);
}

}  // namespace

void PlayLauncher::ScanGameArgs() {
  const auto& args = _options.gameArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string inlineValue;
    if (args[i] == "-h" || args[i] == "--help") _help = true;
    // A repeated --data-dir keeps the last value, while --settings files add up in order.
    // OptionValue moves i past a separate value, so in "--data-dir -h" the -h is not taken for a
    // help request.
    if (const std::string* value = OptionValue(args, i, "--data-dir", inlineValue))
      _dataDir = *value;
    else if (const std::string* file = OptionValue(args, i, "--settings", inlineValue))
      _settingsFiles.push_back(*file);
  }
}

bool PlayLauncher::LoadPlayerSettings() {
  // Set before the lookup below, so that settings.json is sought in the folder given to the game.
  if (!_dataDir.empty()) platform::AppData::SetFolder(_dataDir);
  auto& settings = platform::Settings::Current();
  for (const std::string& file : _settingsFiles)
    if (!settings.LoadFile(file)) return false;
  if (_settingsFiles.empty() && std::filesystem::exists(platform::AppData::PathOf("settings.json"))) {
    if (!settings.LoadFile(platform::AppData::PathOf("settings.json"))) return false;
    _defaultSettings = true;
  }
  return true;
}

int PlayLauncher::ExecGame() {
  std::vector<std::string> all{_options.game};
  all.insert(all.end(), _options.gameArgs.begin(), _options.gameArgs.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  // The pointers refer to the strings in all, which must stay unchanged until execv; execv also
  // needs the closing null pointer.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails, as it does not return on success; 127 is the shell's code for a
  // command that cannot be started.
  std::fprintf(stderr, "play: cannot start the game %s: %s\n", _options.game.c_str(), std::strerror(errno));
  return 127;
}

std::string PlayLauncher::SettingsLayerName() {
  return kSettingsLayerPrefix + std::to_string(getpid()) + ".json";
}

int PlayLauncher::Run() {
  ScanGameArgs();
  // ExecGame is called before BlockSignals has run, so the game inherits the signal mask the
  // launcher was started with.
  if (_help || !LoadPlayerSettings()) return ExecGame();
  const std::string configured = platform::Settings::Current().GetString(kBaseUrl);
  if (!configured.empty()) {
    std::fprintf(stderr, "play: using the redeem server of the settings, %s\n", configured.c_str());
    return ExecGame();
  }
  return RunWithLocalServer();
}

int PlayLauncher::RunWithLocalServer() {
  sigset_t old;
  const int signals = BlockSignals(old);
  if (signals < 0) {
    std::fprintf(stderr, "play: cannot watch signals: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string folder = platform::AppData::Folder();
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "play: %s\nplay: the game runs without rewards when started directly: %s%s%s\n",
                 why.c_str(), _options.game.c_str(), _dataDir.empty() ? "" : " --data-dir ",
                 _dataDir.c_str());
    return 1;
  };
  // A game already on this folder would refuse the new one: then start no server and hand out nothing.
  // The check holds the folder until the game is started, which takes it then.
  std::unique_ptr<platform::DataFolderLock> folderLock;
  if (platform::DataFolderLock::Acquire(folder, folderLock) ==
      platform::DataFolderLock::Result::HeldElsewhere) {
    std::fprintf(stderr, "play: another game is running on the data folder %s; nothing was started\n",
                 folder.c_str());
    return 1;
  }
  std::string error;
  auto key = LocalRedeemServer::LoadOrCreateKey(folder, &error);
  if (!key) return fail(error);
  auto server = LocalRedeemServer::Start(
      {_options.server, _options.serverConfig, folder, _options.startSeconds}, &error);
  if (!server) return fail(error);
  std::fprintf(stderr, "play: local redeem server (pid %d) listening on %s, its data in %s\n",
               static_cast<int>(server->Process().Pid()), server->BaseUrl().c_str(), folder.c_str());

  const std::string layer = platform::AppData::PathOf(SettingsLayerName());
  nlohmann::json settings = {{"redeem", {{"base_url", server->BaseUrl()}, {"key", *key}}}};
  if (!PrivateFile::Write(layer, settings.dump(2) + "\n", &error)) {
    server->Stop();
    return fail(error);
  }
  std::vector<std::string> args = _options.gameArgs;
  if (_defaultSettings) args.insert(args.end(), {"--settings", platform::AppData::PathOf("settings.json")});
  args.insert(args.end(), {"--settings", layer});
  // The environment overrides every file: a key there alone must not shadow the local server's.
  unsetenv(platform::Settings::EnvName(kBaseUrl).c_str());
  unsetenv(platform::Settings::EnvName(kKey).c_str());

  folderLock.reset();
  auto game = ChildProcess::Start(_options.game, args, {}, &error);
  if (!game) {
    server->Stop();
    std::filesystem::remove(layer);
    return fail(error);
  }
  while (!game->Poll()) {
    signalfd_siginfo info{};
    ssize_t n = read(signals, &info, sizeof info);
    if (n != static_cast<ssize_t>(sizeof info)) continue;
    const int signal = static_cast<int>(info.ssi_signo);
    if (signal == SIGCHLD) {
      if (server->Process().Running() && server->Process().Poll())
        std::fprintf(stderr, "play: the local redeem server stopped (%s); the game goes on without it\n",
                     server->Process().Describe().c_str());
      continue;
    }
    // Ctrl-C reaches the game from the terminal as well; a kill of the launcher is passed on.
    game->Signal(signal);
  }
  server->Stop();
  std::error_code ignored;
  std::filesystem::remove(layer, ignored);
  close(signals);
  if (game->ExitCode() > 128)
    std::fprintf(stderr, "play: the game ended with %s\n", game->Describe().c_str());
  return game->ExitCode();
}

}  // namespace playlauncher
