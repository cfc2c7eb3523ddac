// The chest game: the deal keeps the slots, a chest credits the decision it shows once, a skipped
// advert credits nothing and leaves the chest to tap again, and the chest button waits its hours.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "rewards/bonus_world_fixture.h"
#include "rewards/reasure_chest.h"
#include "rewards/reasure_chest_btn.h"
#include "rewards/reasure_chest_mrg.h"
#include "util/message_center.h"

using Velnora::ReasureChest;
using Outcome = platform::ScriptedAdBridge::RewardedOutcome;

// Drives the game by messages, taps and simulated time, and reads the result from the chests
// themselves.
class ChestGameTest : public BonusWorldTest {
 protected:
  // Lists the chests that are active, in the manager's order, skipping empty references, so that
  // front() is a chest the player could tap.
  std::vector<ReasureChest*> Offered() const {
    std::vector<ReasureChest*> out;
    for (auto& ref : chests->_reasureChests)
      if (ReasureChest* chest = ref.Get(); chest && chest->node()->ActiveSelf()) out.push_back(chest);
    return out;
  }
  // Positions of all the chests, inactive ones included. Sorting drops the link between a chest
  // and its place, so two deals compare equal when they use the same places, whichever chest
  // landed where.
  std::vector<std::pair<float, float>> Slots() const {
    std::vector<std::pair<float, float>> out;
    for (auto& ref : chests->_reasureChests)
      out.emplace_back(ref->node()->localPosition.x, ref->node()->localPosition.y);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Starts a game by message rather than through the chest button, so the button's waiting time
  // plays no part. The six seconds let the deal finish before a test looks at the chests.
  void Play() {
    Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::ReasureChestsAnim);
    backend->Advance(6);
  }
  bool CloseShown() const { return chests->_closeBtn->node()->ActiveSelf(); }
};

TEST_F(ChestGameTest, AChestCreditsTheAmountItShowedOnceAndTheSlotsStay) {
  Start();
  const auto slots = Slots();
  Play();
  EXPECT_EQ(Slots(), slots);
  ASSERT_FALSE(Offered().empty());
  ReasureChest* chest = Offered().front();
  const JexNS::CanShowResult shown = chest->_canShowResult;
  const std::string text = chest->_moneyText->text;
  ASSERT_EQ(text, Velnora::CashOutInstance::Instance().ShowCashText(shown.value, 2));
  const float before = Cash(chest->_currencyType);
  bridge->SetRewardedLoaded(true);
  Tap(chest->node());
  Tap(chest->node());  // no second advert for the same decision
  EXPECT_EQ(bridge->RewardedShows().size(), 1u);
  bridge->FinishRewarded(Outcome::Watched);
  backend->Advance(2.5);
  EXPECT_FLOAT_EQ(Cash(chest->_currencyType), before + std::stof(text)) << "paid as shown";
  EXPECT_EQ(chest->_moneyText->text, text);
  EXPECT_TRUE(chest->_moneyText->node()->ActiveInHierarchy());
  EXPECT_FALSE(chest->_reasureChestBtn->interactable);
  EXPECT_TRUE(CloseShown());
  Tap(chest->node());
  EXPECT_EQ(bridge->RewardedShows().size(), 1u);
  // Closing stamps the chest button, which waits four hours.
  Tap(chests->_closeBtn->node());
  EXPECT_FALSE(chests->node()->ActiveSelf());
  EXPECT_FALSE(chestButton->IsReady());
  backend->Step();
  EXPECT_FALSE(chestButton->_chestBtn->interactable);
  const std::string wait = chestButton->_timeText->text;
  EXPECT_TRUE(wait == "4h0m0s" || wait == "3h59m59s") << wait;
  Skip(4 * 3600 + 1, 30);
  EXPECT_TRUE(chestButton->IsReady());
  EXPECT_TRUE(chestButton->_chestBtn->interactable);
  // The next game deals to the same slots.
  Play();
  EXPECT_EQ(Slots(), slots);
}

TEST_F(ChestGameTest, ASkippedOrMissingAdvertCreditsNothingAndTheChestCanBeTappedAgain) {
  Start();
  Play();
  ASSERT_FALSE(Offered().empty());
  ReasureChest* chest = Offered().front();
  const float before = Cash(chest->_currencyType);
  // Both outcomes use the same chest, so the second pass also depends on the first having left it
  // ready to tap.
  for (Outcome outcome : {Outcome::Skipped, Outcome::Failed}) {
    bridge->SetRewardedLoaded(true);
    Tap(chest->node());
    bridge->FinishRewarded(outcome);
    backend->Advance(2.5);
    EXPECT_FLOAT_EQ(Cash(chest->_currencyType), before);
    EXPECT_TRUE(chest->_reasureChestBtn->interactable);
    EXPECT_TRUE(chest->_reasureChestImg->ActiveSelf());
    EXPECT_TRUE(CloseShown());
  }
}

// A popup that cannot be left without starting an advert is what the stores refuse: the close button
// is there from the first frame of the deal, and closing asks for no advert and credits nothing.
TEST_F(ChestGameTest, TheChestsCanBeClosedBeforeAnyAdvertAndClosingOffersNothing) {
  Start();
  const auto slots = Slots();
  const float cash = Cash("PayPal"), gift = Cash("Amazon");
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::ReasureChestsAnim);
  backend->Step();
  EXPECT_TRUE(CloseShown());
  backend->Advance(1.0);  // in the middle of the deal
  Tap(chests->_closeBtn->node());
  EXPECT_FALSE(chests->node()->ActiveSelf());
  EXPECT_TRUE(bridge->RewardedShows().empty());
  EXPECT_TRUE(bridge->InterstitialShows().empty());
  EXPECT_FLOAT_EQ(Cash("PayPal"), cash);
  EXPECT_FLOAT_EQ(Cash("Amazon"), gift);
  EXPECT_EQ(Slots(), slots);
}

TEST_F(ChestGameTest, TheChestButtonStartsAGame) {
  Start();
  EXPECT_TRUE(chestButton->IsReady());
  Tap(chestButton->_chestBtn->node());
  EXPECT_TRUE(chests->node()->ActiveSelf());
  // The button has to run the same deal as the message does; the chests are examined once it has
  // had time to settle.
  backend->Advance(4.6);
  for (ReasureChest* chest : Offered()) {
    EXPECT_TRUE(chest->_reasureChestImg->ActiveSelf());
    EXPECT_TRUE(chest->_reasureChestBtn->interactable);
  }
}
