// The game screen with the whole cash-out module on it: the entries beside the strip, the strip, the
// combo panel and the level bar each keep their own place, so that no entry covers another or hides
// a tap target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/game_screen.h"
#include "app/screens/reward_layout.h"
#include "cashout/cash_out_view.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "rewards/bonus_world_fixture.h"
#include "rewards/currency_fly_cash.h"
#include "rewards/reasure_chest_btn.h"

namespace {

struct Box {
  std::string name;
  platform::Vec2 lo, hi;  // world corners
};

Box BoxOf(const std::string& name, const platform::Node* node) {
  const auto* rect = node ? node->GetComponent<platform::RectSize>() : nullptr;
  if (!rect) {
    ADD_FAILURE() << name << " has no rectangle";
    return {name, {}, {}};
  }
  return {name, node->TransformPoint(rect->Min()), node->TransformPoint(rect->Max())};
}

// The smallest box holding both.
Box Union(const std::string& name, const Box& a, const Box& b) {
  return {name,
          {std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y)},
          {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y)}};
}

bool Overlap(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

class ScreenBandTest : public BonusWorldTest {};

TEST_F(ScreenBandTest, TheEntriesTheStripTheComboPanelAndTheLevelBarDoNotOverlap) {
  Start();
  RewardScreens rewards = RewardScreens::Build(screens);
  GameScreen game = GameScreen::Build();
  backend->Advance(2.0);  // the strip's buttons and the phone entry have moved to their places
  platform::Node* level = game.canvas->FindDeep("LevelBar");
  ASSERT_NE(level, nullptr);
  const std::vector<Box> boxes = {
      // The bar runs under its two level circles: one box from circle to circle.
      Union("level bar", BoxOf("this level", level->FindChild("lv_left")),
            BoxOf("next level", level->FindChild("lv_right"))),
      BoxOf("combo panel", game.comboPanel->FindChild("bg")),
      BoxOf("cash pill", screens.cashOutView->_paypalBtn.Get()),
      BoxOf("gift-card pill", screens.cashOutView->_amazonBtn.Get()),
      BoxOf("sign-in", screens.cashOutView->_signBtn.Get()),
      BoxOf("phone entry", screens.root->FindDeep("IphoneBtn")),
      BoxOf("chest trigger", chestButton->node()->FindChild("Btn")),
      BoxOf("flying cash", rewards.flyCash->node()),
  };
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
}

}  // namespace
