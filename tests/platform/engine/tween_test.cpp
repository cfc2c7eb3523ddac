/*
 * Runs tweens and sequences against a shared target node and checks the animated values,
 * completion frames and active count after an exact number of 1/60 s steps. A tween is made by a
 * static call, configured by chained setters, then driven by the engine's frames until it ends, is
 * killed or loses its target. Sequences take tweens over and play them on one timeline. The
 * expected numbers follow from the elapsed time, the ease curve and the loop type.
 */
#include "platform/engine/tween.h"

#include <vector>

#include "engine_fixture.h"
#include "platform/engine/image.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"

using namespace platform;
using namespace enginetest;

class TweenTest : public EngineTest {
 protected:
  Node* n = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    n = Node::Create("target");
  }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadAtStart) {
  n->localPosition = {1, 0, 0};
  Tween* t = Tweens::LocalMoveX(n, 3, 1.0f);
  EXPECT_EQ(t->GetEase(), Ease::OutQuad);
  n->localPosition.x = 2;  // changed before the first update: the tween starts from 2
  Frames(30);
  // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the path from 2 to 3 is at 2.75. A start
  // value read at creation would give 1 + 2 * 0.75 = 2.5.
  EXPECT_NEAR(n->localPosition.x, 2 + 1 * 0.75f, 1e-4);
  Frames(30);
  EXPECT_FLOAT_EQ(n->localPosition.x, 3);
  EXPECT_FALSE(t->Handle().Active());
}

TEST_F(TweenTest, PerAxisMoveLeavesOtherAxes) {
  n->localPosition = {0, 5, 7};
  Tweens::LocalMoveY(n, 1, 0.1f);
  // Written while the y tween is active: a tween that stored the whole vector would put the old x
  // back.
  n->localPosition.x = 9;
  Frames(10);
  EXPECT_EQ(n->localPosition, Vec3(9, 1, 7));
}

TEST_F(TweenTest, WorldMoveUnderAScaledParent) {
  Node* parent = Node::Create("parent");
  parent->localPosition = {10, 0, 0};
  parent->localScale = {2, 2, 1};
  n->SetParent(parent);
  Tweens::Move(n, Vec3(14, 6, 0), 0.5f)->SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(n->WorldPosition().x, 14, 1e-4);
  EXPECT_NEAR(n->WorldPosition().y, 6, 1e-4);
  // The world target is converted into the parent's space: (14 - 10) / 2 = 2.
  EXPECT_NEAR(n->localPosition.x, 2, 1e-4);
}

TEST_F(TweenTest, DelayThenCompletionCallbackOnItsFrame) {
  int64_t doneAt = -1;
  Tweens::Scale(n, 2.0f, 0.2f)->SetDelay(0.1f)->OnComplete([&] { doneAt = Frame(); });
  // Six frames use up exactly the 0.1 s delay, so the scale has not moved yet. Delay plus duration
  // is 0.3 s, which puts completion at frame 18.
  Frames(6);
  EXPECT_FLOAT_EQ(n->localScale.x, 1);
  Frames(11);
  EXPECT_EQ(doneAt, -1);
  Frames(1);
  EXPECT_EQ(doneAt, 18);
  EXPECT_EQ(n->localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTweensNotUnscaledOnes) {
  Node* m = Node::Create("m");
  Tweens::LocalMoveX(n, 1, 0.5f);
  // SetUpdate(true) moves this tween to the unscaled clock, so it ends while the one on n stands
  // still.
  Tweens::LocalMoveX(m, 1, 0.5f)->SetUpdate(true);
  E().SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(n->localPosition.x, 0);
  EXPECT_FLOAT_EQ(m->localPosition.x, 1);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
  Node* m = Node::Create("m");
  Tweens::LocalMoveX(n, 1, 0.1f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Restart);
  Tweens::LocalMoveX(m, 1, 0.1f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Yoyo);
  Frames(9);  // 0.15 s: second loop, half way
  EXPECT_NEAR(n->localPosition.x, 0.5f, 1e-4);
  EXPECT_NEAR(m->localPosition.x, 0.5f, 1e-4);
  // At 0.15 s both loop types pass through 0.5, so this later point tells them apart. The second
  // loop is 0.0833 s in: Restart is at 0.8333, while Yoyo runs backwards and is at 1 - 0.8333 =
  // 0.1667.
  Frames(2);  // 0.1833
  EXPECT_NEAR(n->localPosition.x, 0.8333f, 1e-3);
  EXPECT_NEAR(m->localPosition.x, 0.1667f, 1e-3);
  Frames(10);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);
  EXPECT_FLOAT_EQ(m->localPosition.x, 1);  // odd count of yoyo loops ends at the end value
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
  Tweens::LocalMoveX(n, 1, 0.1f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->SetId(99);
  // 600 frames are 10 s, or 100 loops of 0.1 s, and the tween still counts as active.
  Frames(600);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  // KillTag finds the number given to SetId and returns how many tweens it killed.
  EXPECT_EQ(Tweens::KillTag(99), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIsWithoutCallback) {
  bool done = false;
  Tweens::LocalMoveX(n, 1, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
  Frames(30);
  EXPECT_EQ(Tweens::Kill(n), 1);
  Frames(60);
  EXPECT_NEAR(n->localPosition.x, 0.5f, 1e-4);
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
  bool done = false;
  Tweens::LocalMoveX(n, 1, 1.0f)->OnComplete([&] { done = true; });
  Frames(10);
  // Completion happens inside the call: the end value and the callback are checked without another
  // frame.
  Tweens::Kill(n, true);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillByStringTagAndByHandle) {
  Node* m = Node::Create("m");
  Tweens::LocalMoveX(n, 1, 1.0f)->SetTag("hint");
  TweenHandle h = Tweens::LocalMoveX(m, 1, 1.0f)->Handle();
  EXPECT_EQ(Tweens::KillTag("other"), 0);
  // The second argument completes the tween instead of leaving it where it is. The tween on m has
  // no tag and goes on until its handle is killed, after which a second kill through that handle
  // returns false.
  EXPECT_EQ(Tweens::KillTag("hint", true), 1);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);
  EXPECT_TRUE(h.Active());
  EXPECT_TRUE(Tweens::Kill(h));
  EXPECT_FALSE(h.Active());
  EXPECT_FALSE(Tweens::Kill(h));
}

TEST_F(TweenTest, KillByTargetIsExactButKillNodeTakesItsComponents) {
  auto* img = n->AddComponent<Image>();
  Tweens::Fade(img, 0, 1.0f);
  Tweens::LocalMoveX(n, 1, 1.0f);
  // The fade's target is the Image, not the node, so Kill(n) counts only the move. KillNode also
  // looks at the components on n.
  EXPECT_EQ(Tweens::Kill(n), 1);
  EXPECT_TRUE(Tweens::IsTweening(img));
  EXPECT_EQ(Tweens::KillNode(n), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetAndDropsItsCallback) {
  bool done = false;
  Tweens::LocalMoveX(n, 1, 0.1f)->OnComplete([&] { done = true; });
  Node::Destroy(n);
  Frames(20);
  EXPECT_FALSE(done);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletionBoundToADestroyedOwnerIsSkipped) {
  Node* owner = Node::Create("owner");
  bool done = false, linkedDone = false;
  // Passing a life to OnComplete guards only the callback, whereas SetLink below ties the whole
  // tween to the owner.
  Tweens::LocalMoveX(n, 1, 0.1f)->OnComplete([&] { done = true; }, owner->Life());
  float v = 0;
  Tweens::Value(0, 1, 0.1f, [&](float x) { v = x; })->SetLink(owner->Life())->OnComplete([&] {
    linkedDone = true;
  });
  Node::Destroy(owner);
  Frames(20);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);  // the tween itself ran
  EXPECT_FALSE(done);
  EXPECT_FALSE(linkedDone);  // the linked value tween was killed with its owner
}

TEST_F(TweenTest, ChainedCompletionStartsExactlyAtTheEndTime) {
  // A 0.11 s tween chains another 0.11 s tween from its completion: the second starts at 0.11, not at
  // the frame that noticed the end (0.1167).
  Tweens::LocalMoveX(n, 1.1f, 0.11f)->SetEase(Ease::Linear)->OnComplete([this] {
    Tweens::LocalMoveX(n, 2.2f, 0.11f)->SetEase(Ease::Linear);
  });
  Frames(9);  // 0.15 s
  // At 0.15 s the second tween is 0.04 s in, giving 1.5. Had it started at frame 7 (0.1167 s), the
  // value would be about 1.433, well outside the tolerance.
  EXPECT_NEAR(n->localPosition.x, 1.1f + 1.1f * (0.04f / 0.11f), 1e-3);
}

TEST_F(TweenTest, SequenceStepsHandOverLeftoverTime) {
  Sequence* s = Tweens::NewSequence();
  // Both tweens are built before either runs, so the second must read its start value when its
  // turn comes. Starting from the 0 seen at creation, it would be at 0.8 instead of 1.5 after 0.04
  // s.
  s->Append(Tweens::LocalMoveX(n, 1.1f, 0.11f)->SetEase(Ease::Linear))
      ->Append(Tweens::LocalMoveX(n, 2.2f, 0.11f)->SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(s->Duration(), 0.22f);
  Frames(9);  // 0.15 s: 0.04 s into the second step
  EXPECT_NEAR(n->localPosition.x, 1.5f, 1e-3);
  Frames(5);
  EXPECT_FLOAT_EQ(n->localPosition.x, 2.2f);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceJoinIntervalAndCallbacks) {
  Node* m = Node::Create("m");
  std::vector<int64_t> calls;
  int64_t completeAt = -1;
  Sequence* s = Tweens::NewSequence();
  // Join runs beside the step appended before it and adds no length here: 0.1 + 0.1 pause + 0.1 =
  // 0.3 s. The callback takes no time and falls at 0.2 s, frame 12.
  s->Append(Tweens::LocalMoveX(n, 1, 0.1f))
      ->Join(Tweens::LocalMoveY(m, 1, 0.1f))
      ->AppendInterval(0.1f)
      ->AppendCallback([&] { calls.push_back(Frame()); })
      ->Append(Tweens::Scale(n, 2.0f, 0.1f))
      ->OnComplete([&] { completeAt = Frame(); });
  EXPECT_NEAR(s->Duration(), 0.3f, 1e-6);
  Frames(6);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);
  EXPECT_FLOAT_EQ(m->localPosition.y, 1);
  Frames(6);
  EXPECT_EQ(calls, (std::vector<int64_t>{12}));
  Frames(6);
  EXPECT_EQ(completeAt, 18);
  EXPECT_FLOAT_EQ(n->localScale.x, 2);
}

TEST_F(TweenTest, MergeBlinkSequenceYoyoSixTimes) {
  auto* sr = n->AddComponent<SpriteRenderer>();
  int64_t doneAt = -1;
  float minAlpha = 1;
  Sequence* s = Tweens::NewSequence();
  s->Append(Tweens::Fade(sr, 0, 0.02f))->Append(Tweens::Fade(sr, 1, 0.02f));
  // The loop count applies to the whole pair of fades: 6 * 0.04 = 0.24 s. Each pass fades out and
  // back in whichever way it is played, so the last one also ends at alpha 1.
  s->SetLoops(6, LoopType::Yoyo)->OnComplete([&] { doneAt = Frame(); });
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    // Alpha is sampled at every frame because the low point of a 0.02 s fade can fall between two
    // frames. For the same reason the check asks for less than 0.5, not for 0.
    minAlpha = std::min(minAlpha, sr->color.a);
  }
  EXPECT_LT(minAlpha, 0.5f);
  EXPECT_EQ(doneAt, 15);  // 0.24 s -> the frame at 0.25
  EXPECT_FLOAT_EQ(sr->color.a, 1);
}

TEST_F(TweenTest, EndlessPulseSequenceKilledByTag) {
  // The board hint: shrink while turning 180 degrees (relative) over 1 s, reset the scale, repeat.
  Sequence* s = Tweens::NewSequence();
  s->Append(Tweens::Scale(n, Vec3(0.55f, 0.55f, 1), 1.0f))
      ->Join(Tweens::LocalRotate(n, Vec3(0, 0, 180), 1.0f, RotateMode::FastBeyond360)->SetRelative())
      ->AppendCallback([this] {
        n->localScale = {0.85f, 0.85f, 1};
      })
      ->SetLoops(-1)
      ->SetId(99);
  // 90 frames are 1.5 s, so the sequence has passed one loop boundary and its callback. It counts
  // as one active tween although it holds two.
  Frames(90);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  EXPECT_EQ(Tweens::KillTag(99), 1);
  Frames(10);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, FadeFillSizeValueAndColour) {
  auto* img = n->AddComponent<Image>();
  auto* txt = n->AddComponent<Text>();
  auto* rect = n->AddComponent<RectSize>(10.0f, 20.0f);
  img->fillAmount = 0;
  float v = -1;
  Tweens::Fade(img, 0.5f, 0.1f);
  Tweens::Fade(txt, 0, 0.1f);
  Tweens::Fill(img, 2.0f, 0.1f);  // clamped to 1
  Tweens::Size(rect, 30, 40, 0.1f);
  Tweens::Value(5, 10, 0.1f, [&](float x) { v = x; });
  // All durations are 0.1 s, exactly six frames, so every end value must be in place now. The fade
  // and the fill share img without stopping each other, because they drive different properties.
  Frames(6);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  EXPECT_FLOAT_EQ(txt->color.a, 0);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  EXPECT_FLOAT_EQ(rect->width, 30);
  EXPECT_FLOAT_EQ(rect->height, 40);
  EXPECT_FLOAT_EQ(v, 10);
}

TEST_F(TweenTest, RotateFastTakesTheShortWay) {
  n->localRotation = {0, 0, 350};
  Tweens::LocalRotate(n, Vec3(0, 0, 10), 0.1f)->SetEase(Ease::Linear);
  Frames(3);
  // From 350 to 10 the short way is +20 degrees, so half way is 360. The angle is left unwrapped
  // and ends at 370, and the long way would pass 180 here.
  EXPECT_NEAR(n->localRotation.z, 360, 1e-3);
  Frames(3);
  EXPECT_NEAR(n->localRotation.z, 370, 1e-3);
}

TEST_F(TweenTest, PunchRotationShakesAndReturns) {
  n->localRotation = {0, 0, 5};
  Tweens::PunchRotation(n, Vec3(0, 0, 30), 0.5f);
  float maxZ = 5, minZ = 5;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    maxZ = std::max(maxZ, n->localRotation.z);
    minZ = std::min(minZ, n->localRotation.z);
  }
  // The first swing reaches nearly the full punch, 5 + 30 = 35. The swing back must go below 0,
  // more than 5 degrees past the rest angle.
  EXPECT_NEAR(maxZ, 35, 0.5f);
  EXPECT_LT(minZ, 5 - 5);
  EXPECT_FLOAT_EQ(n->localRotation.z, 5);
}

TEST_F(TweenTest, GotoSeeksWithoutAClock) {
  Tween* t = Tweens::LocalMoveX(n, 10, 2.0f)->SetEase(Ease::Linear);
  t->Goto(0.5);
  EXPECT_FLOAT_EQ(n->localPosition.x, 2.5f);
  // Goto takes a position from the start of the tween, not an offset from the last seek: 1.5 of 2
  // s gives 7.5.
  t->Goto(1.5);
  EXPECT_FLOAT_EQ(n->localPosition.x, 7.5f);
}

TEST_F(TweenTest, PauseAndPlay) {
  Tween* t = Tweens::LocalMoveX(n, 1, 0.2f)->SetEase(Ease::Linear);
  Frames(6);
  t->Pause();
  Frames(30);
  EXPECT_NEAR(n->localPosition.x, 0.5f, 1e-4);
  // The 30 paused frames don't count, so the remaining 0.1 s still takes six frames.
  t->Play();
  Frames(6);
  EXPECT_FLOAT_EQ(n->localPosition.x, 1);
}
