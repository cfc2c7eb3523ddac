// A frame of the whole game as the window runs it: the app's own scene (start-up, cash-out module,
// game screen) with its pictures, one engine tick of 1/60 s, then the draw list and, when the picture
// changed, a draw by the SDL software renderer into a 720 x 1334 surface: only the changed areas, as
// the window draws into its surface without a GPU, or the whole frame (the "Whole" cases). Played: whenever
// the board rests, the next frame taps the hint (else a seeded random cell), as a quick player would.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/bot/autoplay.h"
#include "app/screens/game_screen.h"
#include "content/procedural_assets.h"
#include "game/board/board_rules.h"
#include "game/board/game_control.h"
#include "game/flow/game_manager.h"
#include "game/view/touch_event.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/render/scene_draw_list.h"
#include "platform/store/memory_store.h"
#include "platform/store/preference_store.h"

namespace {

class Window {
 public:
  Window() {
    platform::Log::SetStderr(false);
    platform::Random::Seed(7);
    platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
    platform::Engine::Instance().Reset();
    content::ProceduralAssets::RegisterAll();
    _backend = std::make_unique<platform::HeadlessBackend>();
    _backend->SetScreenSize(720, 1334);
    _bot = std::make_unique<Autoplay>(*_backend, 7);
    if (!_bot->Start()) platform::Log::Error("bench: the game screen did not start");
    _surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1334, 32, SDL_PIXELFORMAT_ABGR8888);
    _sdl = SDL_CreateSoftwareRenderer(_surface);
    _renderer = std::make_unique<platform::SdlRenderer>(_sdl);
  }
  ~Window() {
    _renderer.reset();
    SDL_DestroyRenderer(_sdl);
    SDL_FreeSurface(_surface);
    _bot.reset();
    platform::Engine::Instance().Reset();
  }

  // One frame; `play` taps when the board rests. True when the frame was drawn.
  bool Frame(bool play, bool areas) {
    if (_pressed) {
      _backend->UpScreen(_press.x, _press.y);
      _pressed = false;
    } else if (play && Resting()) {
      CellPos cell = BoardRules::FindTips();
      if (cell == kNoTips) cell = {platform::Random::Range(0, 4), platform::Random::Range(0, 4)};
      const platform::Vec3 board = GameScreen::Current().board->WorldPosition();
      _press = platform::HeadlessBackend::WorldToScreen(
          {board.x + static_cast<float>(cell.x), board.y + static_cast<float>(cell.y), 0});
      _backend->DownScreen(_press.x, _press.y);
      _pressed = true;
    }
    _backend->Step();
    auto commands = platform::render::SceneDrawList::Build(platform::Engine::Instance().Time().unscaledTime);
    const uint64_t digest = platform::render::SceneDrawList::Digest(commands);
    if (digest == _digest) return false;
    _digest = digest;
    _renderer->Draw(commands, _box, areas);
    return true;
  }

 private:
  static bool Resting() {
    return GameManager::GameStart && TouchEvent::CanClick && GameControl::instance &&
           GameControl::instance->IsIdle();
  }

  std::unique_ptr<platform::HeadlessBackend> _backend;
  std::unique_ptr<Autoplay> _bot;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> _renderer;
  platform::render::Letterbox _box{720, 1334};
  uint64_t _digest = 0;
  platform::Vec2 _press{};
  bool _pressed = false;
};

// Twenty seconds of play at 60 Hz, the same stretch of game for every case (a time-based count
// would play further where frames are cheaper, into the quieter end of a round).
constexpr int kFrames = 1200;

void Run(benchmark::State& state, bool play, bool areas = true) {
  Window window;
  for (int i = 0; i < 300; ++i) window.Frame(play, areas);  // past the start-up animations
  int64_t drawn = 0;
  for (auto _ : state) drawn += window.Frame(play, areas) ? 1 : 0;
  state.counters["drawn_share"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}

// Steady play: taps as soon as the board takes them.
void BM_PlayFrame(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_PlayFrameWhole(benchmark::State& state) { Run(state, true, false); }
BENCHMARK(BM_PlayFrameWhole)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// Nobody touches the screen: the idle hint pulses, the banner and strip wait.
void BM_IdleGameFrame(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
