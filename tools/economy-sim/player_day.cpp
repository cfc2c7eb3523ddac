#include "player_day.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/scene/game_scene.h"
#include "content/procedural_assets.h"
#include "day_store.h"
#include "lockstep_http_client.h"
#include "platform/ads/scripted_ad_bridge.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/app_data.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/core/static_state.h"
#include "platform/net/curl_http_client.h"
#include "platform/store/preference_store.h"
#include "player_model.h"
#include "redeem/jex_sdk.h"
#include "redeem_server.h"
#include "sim_clock.h"
#include "util/localization/language_images.h"

namespace economysim {
namespace {

// The transport key between the game and its own loopback server (no secret: nothing leaves the machine).
constexpr const char* kLoopbackKey = "economy-sim-key1";
// Virtual seconds the game gets to become playable before the day counts as failed.
constexpr double kStartSeconds = 30.0;

// The same id on each day of a player, so the server meets one returning device. It consists of
// plain letters, digits and dashes, so it needs no JSON escaping.
std::string DeviceInfo(int player) {
  const std::string id = "sim-player-" + std::to_string(player);
  return R"({"gameName":"mergecubes","pn":"com.velnora.mergecubes","appVersion":"1.0.0","deviceid":")" + id +
         R"(","platform":"android","idfa":")" + id + R"(","uid":")" + id + R"("})";
}

}  // namespace

bool RunPlayerDay(const SimOptions& options, int player, int day, const std::string& folder,
                  PlayerResult& result) {
  // Calendar days are the same on every machine.
  setenv("TZ", "UTC", 1);
  tzset();
  platform::Log::SetStderr(false);
  if (!options.logDir.empty())
    platform::Log::AddFile(options.logDir + "/player-" + std::to_string(player) + "-day-" +
                           std::to_string(day) + ".log");
  // The day starts from the game's start values, whatever ran before it in this process.
  platform::StaticState::ResetAll();
  platform::AppData::SetFolder(folder);
  auto& settings = platform::Settings::Current();
  settings.Set("analytics.sink", "off");
  SimClock clock(day);

  redeemserver::ServerOptions serverOptions;
  serverOptions.configPath = options.configPath;
  serverOptions.key = kLoopbackKey;
  serverOptions.database = folder + "/server.db";
  serverOptions.workers = 4;
  serverOptions.submissionsPerDevice = 1000;
  serverOptions.nowMillis = [&clock] { return clock.NowMilliseconds(); };
  redeemserver::RedeemServer server(serverOptions);
  std::string error;
  if (!server.Start(&error)) {
    result.failure = "redeem server: " + error;
    return false;
  }
  server.RunInBackground();
  settings.Set(JexNS::JexSdk::SETTING_BASE_URL, server.BaseUrl());
  settings.Set(JexNS::JexSdk::SETTING_KEY, kLoopbackKey);
  platform::HttpClient::Install(
      std::make_unique<LockstepHttpClient>(std::make_unique<platform::CurlHttpClient>()));

  auto store = std::make_unique<DayStore>(folder + "/prefs.json");
  DayStore& prefs = *store;
  platform::PreferenceStore::Install(std::move(store));
  platform::HeadlessBackend backend;
  backend.SetStep(options.stepSeconds);
  // The pictures sized and the clips timed as the headless game has them: layouts, hit tests, the
  // hint the player may wait for and the sounds' timings are those of the window.
  content::ProceduralAssets::RegisterUndrawn();
  Velnora::ToolUtil::LanguageImages::RegisterUndrawn();
  app::InstallServices();
  // The phone's advert network: the device described, the install attributed; adverts load when the
  // player is about to watch one (the fill rate decides).
  auto scripted = std::make_unique<platform::ScriptedAdBridge>();
  platform::ScriptedAdBridge& bridge = *scripted;
  bridge.SetStaticInfo(DeviceInfo(player));
  bridge.DeliverAttribution({"organic", ""});
  platform::AdBridge::Install(std::move(scripted));

  const uint64_t seed = PlayerSeed(options.seed, player);
  platform::Random::Seed(seed + static_cast<uint64_t>(day) * 0x9E3779B97F4A7C15ull);
  result.player = player;
  result.seed = seed;
  app::BuildGameScene();
  bool ok = false;
  {
    PlayerModel model(backend, bridge, clock, options.habits, seed ^ (static_cast<uint64_t>(day) << 32),
                      result);
    if (model.WaitForGame(kStartSeconds)) {
      model.Play(options.minutes * 60.0 / options.days);
      ok = true;
    } else {
      result.failure = "day " + std::to_string(day) + ": the game or the cash-out module did not come up";
    }
  }
  result.days = day + 1;
  result.frames += backend.FramesRun();
  if (!prefs.Write() && ok) {
    result.failure = "day " + std::to_string(day) + ": the store could not be written";
    ok = false;
  }
  platform::HttpClient::Install(nullptr);  // its kept connection would hold a server worker
  server.Stop();
  return ok;
}

}  // namespace economysim
