/*
 * Checks when coroutines resume and what ends them. The behaviour Runner offers small routines
 * that note in its marks list when they got past a wait, mostly as a frame number; the tests start
 * them, pump frames of 1/60 s and compare the list. Stopping, destroying the owner and hiding its
 * node must each cancel the wait and destroy the routine's locals. The last tests start coroutines
 * on the engine itself, without a behaviour.
 */
#include "platform/engine/coroutine.h"

#include <memory>
#include <vector>

#include "engine_fixture.h"

using namespace platform;
using namespace enginetest;

namespace {

// Sets the flag when it is destroyed. As a local of a coroutine it shows that the coroutine's
// frame was really freed and not merely left suspended, so the flag must outlive that frame.
struct Flag {
  explicit Flag(bool* f) : flag(f) {}
  ~Flag() { *flag = true; }
  bool* flag;
};

class Runner : public Behaviour {
 public:
  std::vector<int64_t> marks;
  bool localDestroyed = false;

  Routine Steps(double wait, int count) {
    for (int i = 0; i < count; ++i) {
      co_await Wait(wait);
      marks.push_back(Engine::Instance().Time().frameCount);
    }
  }
  Routine Real(double wait) {
    co_await WaitRealtime(wait);
    marks.push_back(Engine::Instance().Time().frameCount);
  }
  Routine Frames3() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      marks.push_back(Engine::Instance().Time().frameCount);
    }
  }
  // The fixed 100 tells this routine's mark apart from the 1, 2 and 3 of Outer, so the list shows
  // how the two interleave.
  Routine Inner() {
    co_await Wait(0.1);
    marks.push_back(100);
  }
  Routine Outer() {
    marks.push_back(1);
    co_await Inner();
    marks.push_back(2);
    co_await Inner();
    marks.push_back(3);
  }
  // The wait is far longer than the tests run, so a -1 in the list would mean a cancelled routine
  // went on.
  Routine Guarded() {
    Flag f(&localDestroyed);
    co_await Wait(10);
    marks.push_back(-1);
  }
  // Takes the flag from outside because its test destroys the runner, and a member could not be
  // read afterwards.
  Routine GuardedExt(bool* flag) {
    Flag f(flag);
    co_await Wait(10);
    marks.push_back(-1);
  }
  Routine StopsItself() {
    co_await Wait(0.05);
    marks.push_back(1);
    StopAllCoroutines();
    co_await Wait(0.05);
    marks.push_back(2);
  }
  // Hiding the node cancels this routine while it is running. It still runs on to its next
  // co_await, so the 1 is noted, but it is not resumed after that.
  Routine HidesOwnNode() {
    co_await Wait(0.05);
    node()->SetActive(false);
    marks.push_back(1);
    co_await NextFrame();
    marks.push_back(2);
  }
};

class CoroutineTest : public EngineTest {
 protected:
  Runner* MakeRunner() { return Node::Create("runner")->AddComponent<Runner>(); }
};

}  // namespace

TEST_F(CoroutineTest, RunsAtOnceUpToTheFirstWait) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->marks, (std::vector<int64_t>{1}));
  Frames(6);  // 0.1 s
  // When Inner ends, Outer goes on in the same frame, notes 2 and starts the second Inner, which
  // waits its own 0.1 s.
  EXPECT_EQ(r->marks, (std::vector<int64_t>{1, 100, 2}));
  Frames(6);
  EXPECT_EQ(r->marks, (std::vector<int64_t>{1, 100, 2, 100, 3}));
  EXPECT_EQ(r->RunningCoroutines(), 0);
}

// A wait counts from the moment the one before was due, not from the frame that resumed it, so
// rounding up to whole frames does not pile up. One wait is 6.3 frames and ends in frame 7; ten
// are 63 frames. Counting from each resumed frame would take 7 frames a wait and end in frame 70.
TEST_F(CoroutineTest, GameWaitsAddUpExactly) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Steps(0.105, 10));
  Frames(80);
  ASSERT_EQ(r->marks.size(), 10u);
  EXPECT_EQ(r->marks.front(), 7);  // 0.105 s -> the frame at 0.1167
  EXPECT_EQ(r->marks.back(), 63);  // 1.05 s exactly
}

TEST_F(CoroutineTest, TimeScaleZeroHoldsGameWaitsButNotRealtimeWaits) {
  Runner* r = MakeRunner();
  E().SetTimeScale(0);
  r->StartCoroutine(r->Steps(0.1, 1));
  r->StartCoroutine(r->Real(0.1));
  Frames(12);
  EXPECT_EQ(r->marks, (std::vector<int64_t>{6}));  // only the real-time wait
  E().SetTimeScale(1);
  Frames(6);
  // The game wait made no progress in the 12 held frames and needs its full 6 frames from there,
  // hence 18.
  EXPECT_EQ(r->marks, (std::vector<int64_t>{6, 18}));
}

TEST_F(CoroutineTest, NextFrameResumesOnceAFrame) {
  Runner* r = MakeRunner();
  Frames(2);
  r->StartCoroutine(r->Frames3());
  Frames(3);
  // Started after frame 2, it first resumes in frame 3, so the frame it starts in does not count.
  EXPECT_EQ(r->marks, (std::vector<int64_t>{3, 4, 5}));
}

TEST_F(CoroutineTest, StopAllCoroutinesCancelsAndDestroysTheFrames) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Guarded());
  r->StartCoroutine(r->Steps(0.1, 5));
  EXPECT_EQ(E().RunningCoroutineCount(), 2u);
  Frames(1);
  r->StopAllCoroutines();
  // The local is destroyed during the stop call itself, with no further frame needed.
  EXPECT_TRUE(r->localDestroyed);
  EXPECT_EQ(E().RunningCoroutineCount(), 0u);
  Frames(60);
  EXPECT_TRUE(r->marks.empty());
}

TEST_F(CoroutineTest, StopCoroutineStopsOnlyThatOne) {
  Runner* r = MakeRunner();
  CoroutineHandle a = r->StartCoroutine(r->Steps(0.1, 1));
  // This second routine runs on as proof that only the one behind the handle was stopped; the
  // single mark comes from it.
  r->StartCoroutine(r->Real(0.1));
  r->StopCoroutine(a);
  EXPECT_FALSE(a.Running());
  Frames(10);
  EXPECT_EQ(r->marks.size(), 1u);
}

TEST_F(CoroutineTest, DestroyingTheOwnerCancels) {
  Runner* r = MakeRunner();
  bool destroyed = false;
  r->StartCoroutine(r->GuardedExt(&destroyed));
  Node::Destroy(r->node());
  EXPECT_FALSE(destroyed);  // deferred to the end of the frame
  Frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(E().RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, DeactivatingTheNodeStopsThemButDisablingTheBehaviourDoesNot) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Steps(0.1, 3));
  // Disabling the behaviour leaves its routines running, so the first mark still arrives after 6
  // frames; hiding the node ends them for good.
  r->SetEnabled(false);
  Frames(6);
  EXPECT_EQ(r->marks.size(), 1u);
  r->node()->SetActive(false);
  EXPECT_EQ(r->RunningCoroutines(), 0);
  Frames(30);
  EXPECT_EQ(r->marks.size(), 1u);
  // Not started on an inactive node.
  EXPECT_FALSE(r->StartCoroutine(r->Steps(0.1, 1)).Running());
}

TEST_F(CoroutineTest, ACoroutineMayStopItselfOrHideItsNode) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->StopsItself());
  Frames(10);
  EXPECT_EQ(r->marks, (std::vector<int64_t>{1}));
  Runner* h = MakeRunner();
  h->StartCoroutine(h->HidesOwnNode());
  Frames(10);
  EXPECT_EQ(h->marks, (std::vector<int64_t>{1}));
  EXPECT_EQ(E().RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, WaitUntilPolls) {
  bool go = false;
  int done = 0;
  // The lambda captures nothing and takes pointers as parameters. A coroutine copies its
  // parameters into its own frame, while captures stay in the lambda object, which is gone once
  // this statement ends.
  E().StartCoroutine([](bool* g, int* d) -> Routine {
    co_await WaitUntil([g] { return *g; });
    ++*d;
  }(&go, &done));
  Frames(3);
  EXPECT_EQ(done, 0);
  go = true;
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(CoroutineTest, UnownedCoroutineOwnedByALifetimeEndsWithIt) {
  Node* n = Node::Create("owner");
  int ticks = 0;
  E().StartCoroutine(
      [](int* t) -> Routine {
        for (;;) {
          co_await NextFrame();
          ++*t;
        }
      }(&ticks),
      n->Life());
  Frames(3);
  EXPECT_EQ(ticks, 3);
  Node::Destroy(n);  // deferred: the owner lives through the next frame, then the coroutine ends
  Frames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(E().RunningCoroutineCount(), 0u);
}
