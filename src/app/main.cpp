// mergecubes: the game in a window, headless, or as a screenshot of the first seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/autoplay.h"
#include "app/demo/demo_scene.h"
#include "app/scene/game_scene.h"
#include "app/scene/start_up_timer.h"
#include "cashout/server_clock.h"
#include "content/procedural_assets.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/cli/command_line.h"
#include "platform/core/app_data.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/store/preference_store.h"
#include "platform/store/sqlite_store.h"
#include "util/localization/language_images.h"
#ifdef MC_WINDOW
#include "platform/backend/sdl/sdl_backend.h"
#endif

namespace {

// "X,Y@T": a press at design pixel (X, Y) at T seconds.
bool ParsePress(const std::string& text, float& x, float& y, double& at) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%f,%f@%lf%c", &x, &y, &at, &tail) == 3 && at >= 0;
}

// The game (or the renderer's test scene); the pictures must be registered first.
void BuildScene(bool demo, std::chrono::steady_clock::time_point started) {
  if (demo) {
    app::DemoScene::Build();
    return;
  }
  app::StartUpTimer::Watch(started);
  app::InstallServices();
  app::BuildGameScene();
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  platform::CommandLine cli{"Merge Cubes"};
  bool headless = false, demo = false;
  int autoplay = 0;
  std::string screenshot, dataDir, size = "720x1334";
  std::vector<std::string> settingsFiles;
  double after = 2.0;
  uint64_t seed = 0;
  std::vector<std::string> presses;
  cli.add_flag("--headless", headless, "run without a window (virtual clock) for --after seconds");
  cli.add_option("--autoplay", autoplay, "with --headless: the bot plays this many turns and reports each")
      ->check(platform::CommandLine::Range(1, 10000000));
  cli.add_flag("--demo", demo, "the renderer's test scene instead of the game");
  cli.add_option("--screenshot", screenshot,
                 "write the frame after --after seconds to this PNG (no display needed)");
  cli.add_option("--after", after, "seconds to run for --screenshot and --headless")
      ->check(platform::CommandLine::Range(0.0, 3600.0));
  cli.add_option("--press", presses,
                 "a press X,Y@T at design pixel X,Y after T seconds (repeatable; in the window T counts "
                 "from the first frame)");
  cli.add_option("--size", size, "screenshot size in pixels, WxH");
  cli.add_option("--data-dir", dataDir, "folder of the preference store and caches");
  cli.add_option("--settings", settingsFiles,
                 "deployment settings (JSON; repeatable, a later file overrides an earlier one); default: "
                 "settings.json "
                 "in the data folder")
      ->expected(1)
      ->multi_option_policy(platform::CommandLine::MultiOptionPolicy::TakeAll);
  cli.add_option("--seed", seed, "seed the random source (reproducible runs)");
  bool verbose = false;
  cli.add_flag("--verbose", verbose,
               "debug lines on stderr too (as the setting log.verbose); mergecubes.log always has them");
  if (int code = cli.Parse(argc, argv); code >= 0) return code;

  if (!dataDir.empty()) platform::AppData::SetFolder(dataDir);
  // A second game on the same folder would overwrite the first one's progress.
  std::unique_ptr<platform::DataFolderLock> folderLock;
  if (platform::DataFolderLock::Acquire(platform::AppData::Folder(), folderLock) ==
      platform::DataFolderLock::Result::HeldElsewhere) {
    std::fprintf(stderr, "Merge Cubes is already running with the data folder %s\n",
                 platform::AppData::Folder().c_str());
    return 3;
  }
  // Opened once the folder is ours (a second game must not empty the first one's log), and before
  // the settings are read, so that a refused settings file is in it too.
  platform::Log::AddFile(platform::AppData::PathOf("mergecubes.log"));
  for (const std::string& file : settingsFiles)
    if (!platform::Settings::Current().LoadFile(file)) return 2;
  if (settingsFiles.empty() && std::filesystem::exists(platform::AppData::PathOf("settings.json"))) {
    platform::Settings::Current().LoadFile(platform::AppData::PathOf("settings.json"));
  }
  if (verbose || platform::Settings::Current().GetBool("log.verbose", false))
    platform::Log::SetStderrLevel(platform::LogLevel::Debug);
  if (seed != 0) platform::Random::Seed(seed);
  // The bot runs the app as the window does, pictures sized as on screen so that every animation of
  // a turn runs the same, but on a store of its own: the player's progress stays as it was.
  if (headless && autoplay > 0) {
    platform::Log::SetStderr(false);  // the bot's report is the output
    content::ProceduralAssets::RegisterUndrawn();
    Velnora::ToolUtil::LanguageImages::RegisterUndrawn();
    return RunAutoplay(autoplay, seed, std::cout);
  }
  if (auto store = platform::SqliteStore::Open(platform::AppData::PathOf("prefs.db"))) {
    platform::PreferenceStore::Install(std::move(store));
  } else {
    platform::Log::Warn("app: the preference store did not open; settings last for this run only");
  }

  std::vector<platform::ScriptedPress> script;
  for (const std::string& p : presses) {
    platform::ScriptedPress press;
    if (!ParsePress(p, press.x, press.y, press.at)) {
      std::fprintf(stderr, "--press wants X,Y@T, got %s\n", p.c_str());
      return 2;
    }
    script.push_back(press);
  }

  // Nothing is drawn or played headless: the pictures are only sized, the clips only timed.
  if (headless) {
    content::ProceduralAssets::RegisterUndrawn();
    Velnora::ToolUtil::LanguageImages::RegisterUndrawn();
    platform::HeadlessBackend backend;
    BuildScene(demo, started);
    for (const platform::ScriptedPress& p : script) {
      backend.Advance(p.at - backend.FramesRun() * backend.StepSeconds());
      backend.PressScreen(p.x, p.y);
    }
    backend.Advance(after - backend.FramesRun() * backend.StepSeconds());
    platform::Prefs().Save();
    platform::Log::Info("headless: ran " + std::to_string(backend.FramesRun()) + " frames");
    return 0;
  }
#ifdef MC_WINDOW
  // The pictures and sounds are made while the window opens.
  auto assets = content::ProceduralAssets::MakeAsync();
  platform::SdlOptions options;
  options.started = started;
  if (!screenshot.empty()) {
    if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
        options.height <= 0 || options.width > 8192 || options.height > 8192) {
      std::fprintf(stderr, "--size wants WxH, got %s\n", size.c_str());
      return 2;
    }
    platform::SdlBackend backend(options);
    if (!backend.OpenOffscreen()) return 1;
    content::ProceduralAssets::Register(assets.get());
    BuildScene(demo, started);
    return backend.Screenshot(screenshot, after, script) ? 0 : 1;
  }
  // With no display the video layer may fall back to an invisible off-screen window, so the
  // missing display is named before it is tried (SDL_VIDEODRIVER still chooses a driver by hand).
#ifdef __EMSCRIPTEN__
  const bool noDisplay = false;  // the page's canvas
#else
  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
                         !std::getenv("SDL_VIDEODRIVER");
#endif
  options.presses = script;
  platform::SdlBackend backend(options);
  if (noDisplay || !backend.OpenWindow()) {
    std::fprintf(stderr,
                 "Merge Cubes cannot open a window%s.\n"
                 "Without a display: --headless --after 30 runs the game on a virtual clock, and\n"
                 "--screenshot shot.png --after 3 writes a picture of it.\n",
                 noDisplay ? ": there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" : "");
    return 1;
  }
#ifndef __EMSCRIPTEN__
  // In the window the module's clock ticks on its own thread, independent of frames (the browser
  // build has no threads: there it ticks on the main loop's real-time clock).
  Velnora::ServerClock::SetTicker(Velnora::ServerClock::Ticker::OwnThread);
#endif
  content::ProceduralAssets::Register(assets.get());
  BuildScene(demo, started);
  return backend.Run();
#else
  platform::Log::Error("app: built without a window (MC_WINDOW=OFF); use --headless");
  return 1;
#endif
}
