/*
 * Exercises the engine's timers and pollers by stepping a fixed clock and counting callbacks.
 * Callbacks capture locals by reference, so a test can compare both how often and at which frame
 * they ran. Each step is 1/60 s, and a delay is due at the first frame whose time reaches it.
 * Handles, owners and time scale are then used to stop or shift that firing.
 */
#include <vector>

#include "engine_fixture.h"

using namespace platform;
using namespace enginetest;

class TimerTest : public EngineTest {};

TEST_F(TimerTest, OneShotFiresAtItsFrame) {
  int64_t firedAt = -1;
  E().After(0.5, [&] { firedAt = Frame(); });
  // 0.5 s is 30 steps of 1/60 s, so after 29 frames the callback must still be waiting.
  Frames(29);
  EXPECT_EQ(firedAt, -1);
  Frames(1);
  EXPECT_EQ(firedAt, 30);
  EXPECT_EQ(E().PendingTimerCount(), 0u);
}

TEST_F(TimerTest, TimeScaleZeroStopsGameClockButNotRealClock) {
  int game = 0, real = 0;
  E().After(0.1, [&] { ++game; });
  E().After(
      0.1, [&] { ++real; }, Clock::Real);
  E().SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_DOUBLE_EQ(E().Time().time, 0.0);
  EXPECT_NEAR(E().Time().unscaledTime, 0.5, 1e-9);
  E().SetTimeScale(1);
  Frames(6);
  EXPECT_EQ(game, 1);
}

TEST_F(TimerTest, TimeScaleTwoRunsGameTimeTwiceAsFast) {
  int fired = 0;
  E().After(1.0, [&] { ++fired; });
  E().SetTimeScale(2);
  // 30 frames give 0.5 s of real time, doubled to the 1.0 s of game time the timer needs.
  Frames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(E().Time().deltaTime, 2.0 / 60.0, 1e-6);
}

TEST_F(TimerTest, RepeatingKeepsExactCadenceAndCatchesUp) {
  int fired = 0;
  E().Every(0.1, [&] { ++fired; });
  Frames(60);  // 1.0 s
  EXPECT_EQ(fired, 10);
  int fast = 0;
  E().Every(0.005, [&] { ++fast; });  // three or four times per frame
  // A frame holds 0.0167 / 0.005 = 3.33 periods, so the callback runs several times in one frame
  // to reach 200 in a second.
  Frames(60);
  EXPECT_EQ(fast, 200);
}

TEST_F(TimerTest, ChainedDelaysAddUpExactly) {
  // Ten delays of 0.105 s chained from each other's callbacks end at 1.05 s (frame 63), not later.
  int remaining = 10;
  int64_t doneAt = -1;
  // The lambda reschedules itself through the reference to next, so next must outlive the whole
  // chain. Rounding each 0.105 s (6.3 frames) up to 7 frames would end at frame 70 instead of 63.
  std::function<void()> next = [&] {
    if (--remaining == 0) {
      doneAt = Frame();
      return;
    }
    E().After(0.105, next);
  };
  E().After(0.105, next);
  Frames(80);
  EXPECT_EQ(doneAt, 63);
}

TEST_F(TimerTest, TimerCancellingItselfDoesNotFireAgainInTheSameTick) {
  int fired = 0;
  TimerHandle h;
  // h is captured by reference because it gets its value only after Every returns. The first frame
  // spans 16 periods of 0.001 s, so the cancel has to stop the catch-up at once.
  h = E().Every(0.001, [&] {
    ++fired;
    E().Cancel(h);
  });
  Frames(3);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(E().IsPending(h));
}

TEST_F(TimerTest, OneShotCancelledFromItsOwnCallbackIsHarmless) {
  int fired = 0;
  TimerHandle h;
  h = E().After(0.01, [&] {
    ++fired;
    E().Cancel(h);
    E().After(0.01, [&] { ++fired; });  // may reuse the slot
  });
  Frames(3);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, StaleHandleDoesNotCancelANewTimerInTheSameSlot) {
  int a = 0, b = 0;
  TimerHandle first = E().After(0.01, [&] { ++a; });
  Frames(1);
  EXPECT_EQ(a, 1);
  TimerHandle second = E().After(0.05, [&] { ++b; });
  // Equal indices mean that the index alone can't tell the two timers apart.
  EXPECT_EQ(first.index, second.index);  // the slot was reused
  E().Cancel(first);                     // stale: ignored
  Frames(5);
  EXPECT_EQ(b, 1);
}

TEST_F(TimerTest, OwnedTimerIsDroppedWhenTheOwnerIsDestroyed) {
  Node* n = Node::Create("owner");
  int owned = 0, unowned = 0;
  E().After(
      0.1, [&] { ++owned; }, Clock::Game, n->Life());
  E().After(0.1, [&] { ++unowned; });  // a delayed action: nothing cancels it
  Node::Destroy(n);
  Frames(10);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(unowned, 1);
}

TEST_F(TimerTest, TimersMadeInACallbackWaitForTheNextTimerStep) {
  int fired = 0;
  // The inner delay is zero, yet it waits a frame, which keeps timers that re-create themselves
  // from looping within one step.
  E().After(0.01, [&] { E().After(0, [&] { ++fired; }); });
  Frames(1);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, PollersRunOncePerFrameUntilRemoved) {
  int polls = 0;
  int id = E().AddPoller([&] { ++polls; });
  Frames(3);
  E().RemovePoller(id);
  Frames(3);
  EXPECT_EQ(polls, 3);
}
