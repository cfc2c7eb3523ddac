// play-launcher: starts the game; with no redeem server in the settings, first the reference
// redeem server on loopback, stopped again when the game ends.
//   play-launcher --game mergecubes --server redeem-server --server-config sample_config.json -- [game args]
#include "platform/cli/command_line.h"
#include "play_launcher.h"

int main(int argc, char** argv) {
  platform::CommandLine cli{"Starts Merge Cubes with a local redeem server when none is configured"};
  playlauncher::LaunchOptions options;
  cli.add_option("--game", options.game, "the mergecubes executable")->required();
  cli.add_option("--server", options.server, "the redeem-server executable")->required();
  cli.add_option("--server-config", options.serverConfig, "configuration document of the local server")
      ->required();
  cli.add_option("--server-timeout", options.startSeconds, "seconds the server may take to listen")
      ->check(platform::CommandLine::Range(0.1, 600.0))
      ->capture_default_str();
  cli.add_option("game-args", options.gameArgs, "passed to the game (after --)");
  if (int code = cli.Parse(argc, argv); code >= 0) return code;
  return playlauncher::PlayLauncher(std::move(options)).Run();
}
