// Frame-step costs of the engine (Google Benchmark; see docs/engine.md for the figures):
//   cmake --preset release && cmake --build --preset release --target bench_engine
//   ./build/release/bench/engine/bench_engine
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/ease_inline.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"

using namespace platform;

namespace {

constexpr double kStep = 1.0 / 60.0;

void Fresh() {
  Log::SetStderr(false);
  Engine::Instance().Reset();
}

// 10,000 running transform tweens (moves, scales, rotations; endless yoyo so they keep running) on
// 2,500 nodes; one iteration = one whole Engine::Tick.
void BM_FrameWith10kTweens(benchmark::State& state) {
  Fresh();
  const int tweens = static_cast<int>(state.range(0));
  std::vector<Node*> nodes;
  nodes.reserve(static_cast<size_t>(tweens / 4));
  for (int i = 0; i < tweens / 4; ++i) nodes.push_back(Node::Create("n"));
  for (int i = 0; i < tweens; ++i) {
    Node* n = nodes[static_cast<size_t>(i / 4)];
    float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    Tween* t = nullptr;
    switch (i % 4) {
      case 0: t = Tweens::LocalMoveX(n, 3, d); break;
      case 1: t = Tweens::Scale(n, 1.5f, d); break;
      case 2: t = Tweens::LocalRotate(n, Vec3(0, 0, 90), d); break;
      case 3: t = Tweens::LocalMoveY(n, 2, d); break;
    }
    t->SetLoops(-1, LoopType::Yoyo)->SetEase(static_cast<Ease>(i % 7));
  }
  Engine::Instance().Tick(kStep);
  for (auto _ : state) Engine::Instance().Tick(kStep);
  state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
  state.counters["ns/tween"] = benchmark::Counter(
      static_cast<double>(tweens),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Fresh();
}
BENCHMARK(BM_FrameWith10kTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor for the benchmark above: 10,000 plain structs doing the same arithmetic in a plain loop
// (where in the yoyo loop, the ease, the lerp, the write to a node's field), with no tween engine
// around it. The tween step should stay within a few times this.
void BM_PlainLoop10kTweenFloor(benchmark::State& state) {
  Fresh();
  struct Plain {
    float* field;
    float from, to, duration;
    double start;
    Ease ease;
  };
  std::vector<Node*> nodes;
  nodes.reserve(2500);
  for (int i = 0; i < 2500; ++i) nodes.push_back(Node::Create("n"));
  std::vector<Plain> plains;
  for (int i = 0; i < 10000; ++i) {
    Node* n = nodes[static_cast<size_t>(i / 4)];
    float* field = i % 4 == 1   ? &n->localScale.x
                   : i % 4 == 2 ? &n->localRotation.z
                                : &n->localPosition[i % 4 == 0 ? 0 : 1];
    plains.push_back(
        {field, *field, *field + 2, 0.5f + static_cast<float>(i % 7) * 0.1f, 0, static_cast<Ease>(i % 7)});
  }
  double now = 0;
  for (auto _ : state) {
    now += kStep;
    for (Plain& p : plains) {
      double q = (now - p.start) / p.duration;
      double loop = std::floor(q);
      float t = static_cast<float>(q - loop);
      if (static_cast<int64_t>(loop) & 1) t = 1 - t;  // yoyo
      float e = detail::EvaluateInline(p.ease, t, kBackOvershoot);
      *p.field = p.from + (p.to - p.from) * e;
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns/tween"] = benchmark::Counter(
      10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Fresh();
}
BENCHMARK(BM_PlainLoop10kTweenFloor)->Unit(benchmark::kMicrosecond);

// The same with fades on images and value tweens (one setter call each) mixed in.
void BM_FrameWith10kMixedTweens(benchmark::State& state) {
  Fresh();
  std::vector<Node*> nodes;
  std::vector<Image*> images;
  for (int i = 0; i < 2500; ++i) {
    nodes.push_back(Node::Create("n"));
    images.push_back(nodes.back()->AddComponent<Image>());
  }
  float sink = 0;
  for (int i = 0; i < 10000; ++i) {
    size_t k = static_cast<size_t>(i / 4);
    Tween* t = nullptr;
    switch (i % 4) {
      case 0: t = Tweens::LocalMove(nodes[k], Vec3(1, 2, 0), 0.7f); break;
      case 1: t = Tweens::Fade(images[k], 0, 0.9f); break;
      case 2: t = Tweens::Fill(images[k], 0.2f, 1.1f); break;
      case 3: t = Tweens::Value(0, 1, 0.8f, [&sink](float v) { sink += v; }); break;
    }
    t->SetLoops(-1, LoopType::Yoyo);
  }
  Engine::Instance().Tick(kStep);
  for (auto _ : state) Engine::Instance().Tick(kStep);
  benchmark::DoNotOptimize(sink);
  Fresh();
}
BENCHMARK(BM_FrameWith10kMixedTweens)->Unit(benchmark::kMicrosecond);

Routine Sleeper(double seconds) { co_await Wait(seconds); }

// 10,000 pending timers and 1,000 sleeping coroutines, none due: a frame touches only the heap tops.
void BM_FrameWith10kTimersAnd1kCoroutines(benchmark::State& state) {
  Fresh();
  Engine& e = Engine::Instance();
  for (int i = 0; i < 10000; ++i)
    e.After(
        1e6 + i, [] {}, i % 2 ? Clock::Game : Clock::Real);
  for (int i = 0; i < 1000; ++i) e.StartCoroutine(Sleeper(1e6 + i));
  e.Tick(kStep);
  for (auto _ : state) e.Tick(kStep);
  state.counters["timers"] = static_cast<double>(e.PendingTimerCount());
  state.counters["coroutines"] = static_cast<double>(e.RunningCoroutineCount());
  Fresh();
}
BENCHMARK(BM_FrameWith10kTimersAnd1kCoroutines)->Unit(benchmark::kMicrosecond);

// The same heaps with a steady trickle: about 10 timers and 2 coroutines come due every frame and are
// re-armed, so the pending counts stay at 10,000 and 1,000.
Routine Ticker(int* counter, double period) {
  for (;;) {
    co_await Wait(period);
    ++*counter;
  }
}

void BM_FrameWithDueTimersAndCoroutines(benchmark::State& state) {
  Fresh();
  Engine& e = Engine::Instance();
  int fired = 0;
  for (int i = 0; i < 10000; ++i) e.Every(1000.0 * kStep + i * 0.1 * kStep, [&fired] { ++fired; });
  for (int i = 0; i < 1000; ++i) e.StartCoroutine(Ticker(&fired, 500.0 * kStep + i * 0.5 * kStep));
  e.Tick(kStep);
  for (auto _ : state) e.Tick(kStep);
  benchmark::DoNotOptimize(fired);
  Fresh();
}
BENCHMARK(BM_FrameWithDueTimersAndCoroutines)->Unit(benchmark::kMicrosecond);

// An empty frame, for reference.
void BM_EmptyFrame(benchmark::State& state) {
  Fresh();
  for (auto _ : state) Engine::Instance().Tick(kStep);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
