// The game screen on phones taller than the design: the top bar keeps to the top edge (below a
// notch), the props to the bottom edge, and the board between them still takes taps.
#include <gtest/gtest.h>

#include "game/board/game_control.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace {

struct Screen {
  int width, height;
  int notch;  // screen pixels the top edge loses
};

class TallScreenTest : public GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // Screen pixels per design pixel: the design's width fills the screen.
  static float Scale(const Screen& s) { return static_cast<float>(s.width) / 720.0f; }
  static float FromTop(const char* node) {
    return platform::HeadlessBackend::NodeScreenCentre(platform::Node::FindInScene(node, true)).y;
  }
  static float FromBottom(const char* node) {
    return static_cast<float>(platform::Engine::Instance().ScreenHeight()) - FromTop(node);
  }
};

TEST_P(TallScreenTest, BarsKeepToTheirEdgesAndTheBoardTakesTaps) {
  const Screen s = GetParam();
  backend->SetScreenSize(s.width, s.height);
  platform::Engine::Instance().SetSafeArea(s.notch, 0);
  StartGame();
  backend->Step();
  // As far from the edges, in design pixels, as on the design's 720 x 1334 (the top bar at y 600 of
  // the centred canvas, 67 from the top; the props at -495, 172 from the bottom), the notch added.
  EXPECT_NEAR(FromTop("TopBar") / Scale(s), 67 + s.notch / Scale(s), 1.0f);
  EXPECT_NEAR(FromTop("LevelBar") / Scale(s), 152 + s.notch / Scale(s), 1.0f);
  EXPECT_NEAR(FromBottom("PropBar") / Scale(s), 172, 1.0f);

  SetQuietBoard();
  const int before = Number({2, 2});
  Tap({2, 2});
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(Number({2, 2}), before + 1) << "the tap did not reach the board";
}

INSTANTIATE_TEST_SUITE_P(Phones, TallScreenTest,
                         ::testing::Values(Screen{720, 1334, 0}, Screen{1080, 2400, 0}, Screen{1170, 2532, 0},
                                           Screen{1170, 2532, 141}));

}  // namespace
