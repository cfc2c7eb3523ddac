// Speed of the puzzle on the headless backend: whole autoplay turns, single frames, a connect pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/bot/autoplay.h"
#include "app/screens/game_screen.h"
#include "game/board/board_data.h"
#include "game/board/board_rules.h"
#include "game/board/game_control.h"
#include "game/ui/ui_view.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/store/memory_store.h"
#include "platform/store/preference_store.h"

namespace {

struct Session {
  std::unique_ptr<platform::HeadlessBackend> backend;
  std::unique_ptr<Autoplay> bot;
  Session() {
    platform::Log::SetStderr(false);
    platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
    platform::Engine::Instance().Reset(false);
    UIView::UIPopCount = 0;
    backend = std::make_unique<platform::HeadlessBackend>();
    bot = std::make_unique<Autoplay>(*backend, 7);
    if (!bot->Start()) platform::Log::Error("bench: the game screen did not start");
  }
  ~Session() {
    bot.reset();
    platform::Engine::Instance().Reset(false);
  }
};

// Whole taps: the tap, every animation and timer at 60 frames a second (bonus turns included), until
// the board takes taps again.
void BM_AutoplayTurn(benchmark::State& state) {
  Session session;
  int64_t frames = 0;
  for (auto _ : state) {
    const int64_t before = session.backend->FramesRun();
    const TapReport report = session.bot->PlayTurn();
    if (!report.settled || report.turns.empty()) {
      fprintf(stderr, "idle=%d fall=%d turns=%zu\n", GameControl::instance->IsIdle(),
              GameControl::instance->CanCheckFall, report.turns.size());
      state.SkipWithError("a turn did not settle");
      break;
    }
    benchmark::DoNotOptimize(report.turns.back().groups);
    frames += session.backend->FramesRun() - before;
  }
  state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayTurn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One frame while a turn resolves (merges, falls and drops on the go).
void BM_FrameDuringTurn(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    state.PauseTiming();
    session.bot->PlayTurn();
    // Tap and run into the turn's busiest part (merge blink, fall, drop).
    CellPos hint = BoardRules::FindTips();
    if (hint == kNoTips) hint = {2, 2};
    const platform::Vec3 board = GameScreen::Current().board->WorldPosition();
    session.backend->PressWorld(board.x + static_cast<float>(hint.x), board.y + static_cast<float>(hint.y));
    session.backend->StepFrames(24);
    state.ResumeTiming();
    for (int i = 0; i < 30; ++i) session.backend->Step();
  }
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_FrameDuringTurn)->Unit(benchmark::kMicrosecond);

// One frame of a resting board (the idle hint pulsing, the combo window closed).
void BM_IdleFrame(benchmark::State& state) {
  Session session;
  session.backend->Advance(5.0);
  for (auto _ : state) session.backend->Step();
}
BENCHMARK(BM_IdleFrame);

// A connect pass's search over a full resting board (every cell's group, no merge).
void BM_ConnectPassFullBoard(benchmark::State& state) {
  platform::Random::Seed(3);
  BoardData::_Top = 4;
  BoardRules::CreateBoard();
  for (auto _ : state) {
    CubeGroup totalPass;
    int groups = 0;
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) {
        if (BoardRules::checkPass(totalPass, {c, r})) continue;
        CubeGroup group = BoardRules::SearchGroup({c, r}, BoardData::GameData_CubeList[c][r].CUBE_TYPE);
        if (group.Count() >= 3) {
          totalPass.Merge(group);
          ++groups;
        }
      }
    benchmark::DoNotOptimize(groups);
  }
}
BENCHMARK(BM_ConnectPassFullBoard);

}  // namespace
