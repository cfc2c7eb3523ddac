// The flying cash in the module, and the display components on the headless engine.
#include <gtest/gtest.h>

#include <memory>

#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "rewards/currency_fly_cash.h"
#include "rewards/jumping_number_text_component.h"
#include "rewards/recvie_view.h"
#include "rewards/reward_world_fixture.h"
#include "rewards/roll_value.h"
#include "support/test_env.h"

namespace {

using Outcome = platform::ScriptedAdBridge::RewardedOutcome;
using platform::Vec3;

// Starts the module and keeps the note's resting position once its first frame has run. AtStart
// compares the coordinates exactly, so a reset has to restore the position, not merely come near
// it.
class FlyCashTest : public RewardWorldTest {
 protected:
  void SetUp() override {
    RewardWorldTest::SetUp();
    Start();
    backend->Step();  // the note starts
    fly = rewards.flyCash;
    start = fly->node()->localPosition;
  }
  bool AtStart() const {
    const Vec3 p = fly->node()->localPosition;
    return p.x == start.x && p.y == start.y;
  }
  Velnora::CurrencyFlyCash* fly = nullptr;
  Vec3 start;
};

TEST_F(FlyCashTest, RestsAMinuteThenDriftsAndEveryTapStartsItOver) {
  // 59.9 s is just inside the minute and 60.4 s just past it, so the two checks bracket the moment
  // the drift begins.
  backend->Advance(59.9);
  EXPECT_TRUE(AtStart());
  backend->Advance(0.5);
  EXPECT_FALSE(AtStart());

  Tap(fly->node());
  EXPECT_TRUE(AtStart());
  // The receipt ("PayPal", "FlyPP") is silent here: credited at once, finished when the coins land.
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.3f);
  // The credit comes with the tap, but the finish is counted after the coins' flight, which these
  // two seconds cover.
  backend->Advance(2);
  EXPECT_EQ(Finishes(true), 1);
  EXPECT_FALSE(Velnora::CashOutInstance::Instance().IsRecvieViewPending());
  // 2 + 57.5 = 59.5 s since the tap, still at rest; the 0.6 s below makes 60.1 s. The minute
  // counts from the tap, not from the landing of the coins.
  backend->Advance(57.5);
  EXPECT_TRUE(AtStart()) << "another minute of rest after a reset";
  backend->Advance(0.6);
  EXPECT_FALSE(AtStart());
}

TEST_F(FlyCashTest, ItsReceiptGoesThroughTheOneReceiptGuardAndRunsNoOtherAction) {
  int succeeded = 0;
  // This receipt is still open when the note is clicked below, so the click meets an occupied
  // guard. This one pays 0.5 and the note 0.3: a queued request would show up as 0.8 at the first
  // balance check.
  Velnora::CashOutInstance::Instance().OpenRecvieView("PayPal", "FreePP", [&succeeded] { ++succeeded; });
  backend->Step();
  ASSERT_TRUE(rewards.recvieView->node()->ActiveSelf());
  fly->OnClick();  // the receipt covers the note; a tap cannot reach it
  backend->Step();
  Tap(rewards.recvieView->_redeemBtn[0].Get());
  backend->Advance(2);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(Finishes(true), 1);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.5f) << "the flying cash's request was dropped, not queued";

  // Its own receipt later runs none of the earlier opener's actions.
  backend->Advance(61);
  // With the first receipt finished the note's click is accepted: 0.5 + 0.3 = 0.8, while succeeded
  // stays at 1 because the first callback went with its own receipt.
  fly->OnClick();
  backend->Step();
  backend->Advance(2);
  EXPECT_EQ(Finishes(true), 2);
  EXPECT_EQ(succeeded, 1);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.8f);
}

// The tap after the loop is the control: it credits 0.3, so the taps inside the loop failed
// because of the open screen and not because the note was dead.
TEST_F(FlyCashTest, ACurrencyScreenCoversTheNoteAndTakesItsTaps) {
  for (auto* view : {screens.paypalView, screens.amazonView}) {
    SCOPED_TRACE(view->node()->Name());
    Tap(view == screens.paypalView ? screens.cashOutView->_paypalBtn.Get()
                                   : screens.cashOutView->_amazonBtn.Get());
    backend->Advance(0.6);
    ASSERT_TRUE(view->node()->ActiveInHierarchy());
    Tap(fly->node());  // where the note rests, under the open screen
    backend->Step();
    EXPECT_FALSE(rewards.recvieView->node()->ActiveSelf()) << "the note behind the screen took the tap";
    // The hidden receipt alone would prove little, since the note's reward is silent; the
    // untouched balance shows that the tap was not taken.
    EXPECT_FLOAT_EQ(Cash("PayPal"), 0.0f);
    EXPECT_TRUE(AtStart());
    Tap(view->_currency1->_closeBtn.Get());
    backend->Advance(0.6);
    ASSERT_FALSE(view->node()->ActiveInHierarchy());
  }
  // With the screens closed the same tap reaches the note.
  Tap(fly->node());
  backend->Step();
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.3f);
}

// One reward, as many adverts as its rule asks for: none for a silent or direct one, one for one
// behind an advert (the receipt's, not a second one before it), and a doubled one pays twice.
class FlyCashRuleTest : public RewardWorldTest, public testing::WithParamInterface<const char*> {};

TEST_P(FlyCashRuleTest, OneRewardAsksForTheAdvertsItsRuleAsksFor) {
  const std::string pick = GetParam();
  rules[{"PayPal", "FlyPP"}] = {pick, 100, 0.4f};
  Start();
  backend->Step();
  // An advert is loaded for every pick, so a count of zero for "nopop" and "direct" means none was
  // asked for, not that none was available.
  bridge->SetRewardedLoaded(true);
  Tap(rewards.flyCash->node());
  backend->Step();
  Velnora::RecvieView* receipt = rewards.recvieView;
  const bool advert = pick == "ad" || pick == "double";
  if (pick != "nopop") {
    ASSERT_TRUE(receipt->node()->ActiveSelf());
    // Button 2 is the one that leads to the advert; button 0 collects without one. "nopop" skips
    // this block because no receipt opens.
    Tap(receipt->_redeemBtn[advert ? 2 : 0].Get());
    if (advert) {
      bridge->FinishRewarded(Outcome::Watched);
      backend->Step();
    }
  }
  backend->Advance(2);
  EXPECT_EQ(bridge->RewardedShows().size(), advert ? 1u : 0u);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.4f);  // a doubled rule hands out half, paid twice
  EXPECT_EQ(Finishes(true), 1);
}

INSTANTIATE_TEST_SUITE_P(Picks, FlyCashRuleTest, testing::Values("nopop", "direct", "ad", "double"));

// The display components on a bare headless engine.
class DisplayTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    backend = std::make_unique<platform::HeadlessBackend>();
  }
  void TearDown() override {
    // The backend is a member and is destroyed with the fixture after TearDown, so it is still
    // alive while the engine resets.
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  // The height of 60 matters to the cascade test, where an incoming digit starts 60 below its
  // place; the width of 40 equals the spacing used in Odometer.
  static platform::Text* Digit(platform::Node* parent, float x) {
    platform::Node* node = platform::Node::Create("digit", parent);
    node->localPosition = {x, 0, 0};
    node->AddComponent<platform::RectSize>(40.0f, 60.0f);
    return node->AddComponent<platform::Text>("0");
  }
  // An odometer of four digits, ones digit on the right.
  Velnora::JumpingNumberTextComponent* Odometer() {
    platform::Node* node = platform::Node::Create("odometer");
    // The node stays inactive until both lists are filled, so the component first becomes active
    // with all its digits in place.
    node->SetActive(false);
    auto* odometer = node->AddComponent<Velnora::JumpingNumberTextComponent>();
    for (int i = 0; i < 4; ++i) {
      // Shown and waiting digits are paired by index at the same x: 60, 20, -20, -60. Index 0 is
      // the ones digit, so both lists must be filled in this order.
      odometer->_numbers.push_back(Digit(node, 60.0f - 40.0f * i));
      odometer->_unactiveNumbers.push_back(Digit(node, 60.0f - 40.0f * i));
    }
    node->SetActive(true);
    odometer->OnComplete = [this] { ++completed; };
    return odometer;
  }
  static std::string Shown(const Velnora::JumpingNumberTextComponent* odometer) {
    std::string text;
    for (const auto& label : odometer->_numbers) text += label->text;
    return text;  // ones digit first
  }

  std::unique_ptr<platform::HeadlessBackend> backend;
  int completed = 0;
};

TEST_F(DisplayTest, OdometerJumpsInThirtyTicksAndShowsLeadingZeros) {
  auto* odometer = Odometer();
  odometer->SetNumber(7, false);
  EXPECT_EQ(Shown(odometer), "7000");

  // 1000 / 30 is 33.3, rounded up to 34 per tick. The first tick comes with the call, 29 ticks
  // reach 986, and the 30th stops at 1000 instead of 1020.
  odometer->Change(0, 1000);
  EXPECT_EQ(odometer->_speed, 34);
  // Small frames are needed to tell 1.44 s from 1.46 s on either side of the last tick.
  backend->SetStep(0.01);
  backend->Advance(1.44);  // 29 waits of 0.05 s end at 1.45 s
  EXPECT_EQ(completed, 0);
  backend->Advance(0.02);
  EXPECT_EQ(completed, 1);
  // Completion is reported when the number arrives; the digits still need a moment to slide in
  // before the labels can be read.
  backend->Advance(0.1);
  EXPECT_EQ(Shown(odometer), "0001");
  EXPECT_EQ(odometer->number(), 1000);

  // Counting down, -10 / 30 rounds up to 0, which would never arrive, so the speed becomes -1. Ten
  // ticks with the first at once leave nine waits, 0.45 s, between the checks at 0.44 s and 0.46
  // s.
  odometer->Change(10, 0);
  EXPECT_EQ(odometer->_speed, -1) << "the ceiling of -1/3 is 0";
  backend->Advance(0.44);
  EXPECT_EQ(completed, 1);
  backend->Advance(0.02);
  EXPECT_EQ(completed, 2);
  backend->Advance(0.1);
  EXPECT_EQ(Shown(odometer), "0000");
}

TEST_F(DisplayTest, OdometerDigitsCascadeAndComeInFromBelowWhenCountingUp) {
  auto* odometer = Odometer();
  backend->SetStep(0.004);
  // The 34 puts 4 in the ones place and 3 in the tens, both waiting below before any frame has
  // run.
  odometer->Change(0, 1000);  // the first tick shows 34
  const float below = -60;
  EXPECT_EQ(odometer->_unactiveNumbers[0]->node()->localPosition.y, below);
  EXPECT_EQ(odometer->_unactiveNumbers[1]->node()->localPosition.y, below);
  backend->Advance(0.006);
  EXPECT_GT(odometer->_unactiveNumbers[0]->node()->localPosition.y, below);
  EXPECT_EQ(odometer->_unactiveNumbers[1]->node()->localPosition.y, below) << "8 ms later per position";
  // 14 ms after the tick, past the 8 ms delay of the tens digit, which had not moved at 6 ms.
  backend->Advance(0.008);
  EXPECT_GT(odometer->_unactiveNumbers[1]->node()->localPosition.y, below);
  // 54 ms in all, past the 50 ms wait. The roles swap at a tick: the landed 4 and 3 are now in
  // _numbers, and the 8 and 6 of 68 wait in _unactiveNumbers.
  backend->Advance(0.04);  // the next tick (68) lands the moving digits and sends the next ones in
  EXPECT_EQ(odometer->_numbers[0]->text, "4");
  EXPECT_EQ(odometer->_numbers[1]->text, "3");
  EXPECT_EQ(odometer->_unactiveNumbers[0]->text, "8");
  EXPECT_EQ(odometer->_unactiveNumbers[1]->text, "6");
}

TEST_F(DisplayTest, OdometerContinuesAJumpTheSameWay) {
  auto* odometer = Odometer();
  odometer->Change(0, 1000);
  backend->Advance(0.5);
  odometer->Change(0, 1000);  // the same jump: nothing changes
  EXPECT_EQ(odometer->_speed, 34);
  // Starting where the running jump ends extends that jump: the origin stays 0, the distance
  // becomes 2000, and the speed is worked out again as 2000 / 30 = 66.7, rounded up to 67.
  odometer->Change(1000, 2000);
  EXPECT_EQ(odometer->_fromNumber, 0);
  EXPECT_EQ(odometer->different(), 2000);
  EXPECT_EQ(odometer->_speed, 67);
  EXPECT_GT(odometer->_curNumber, 0) << "goes on from where it is";
  backend->Advance(2);
  // The joined jump completes once; passing the old target of 1000 is not reported.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(odometer->_curNumber, 2000);
}

TEST_F(DisplayTest, FormatMoneyTwoDecimalsNoGroupingShortenedWithRadix) {
  struct Case {
    double value;
    bool radix;
    const char* text;
  };
  // 0.125 is exact in binary, so it is a true tie and shows that halves round up. With radix,
  // 123456 / 10000 = 12.3456 gives 12.35万, yet 99999 stays whole although it exceeds the unit of
  // 10000. The sign does not affect the shortening, as -150000 shows.
  const Case cases[] = {
      {12.5, false, "12.50"},          {-0.5, false, "-0.50"},    {0, false, "0.00"},
      {1234567, false, "1234567.00"},  {0.125, false, "0.13"},    {123456, true, "12.35万"},
      {2500000000.0, true, "25.00亿"}, {99999, true, "99999.00"}, {-150000, true, "-15.00万"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Velnora::RollValue::formatMoney(c.value, 2, false, c.radix), c.text) << c.value;
}

TEST_F(DisplayTest, RollingLabelRollsLinearlyOnTheRealClock) {
  platform::Node* node = platform::Node::Create("roll");
  // Both labels are assigned before the node becomes active, because the first roll begins without
  // any call from the test.
  node->SetActive(false);
  auto* roll = node->AddComponent<Velnora::RollValue>();
  roll->lab_value = Digit(node, 0);
  roll->lab_value2 = Digit(node, 100);
  node->SetActive(true);
  backend->SetStep(0.25);
  backend->Step();  // starts: the first label rolls 0 to 100 in a second
  backend->Advance(0.5);
  EXPECT_EQ(roll->lab_value->text, "50.00");
  backend->Advance(0.5);
  EXPECT_EQ(roll->lab_value->text, "100.00");
  EXPECT_EQ(Velnora::RollValue::tagDate0.endValue, 0) << "the next roll starts from 0";

  roll->setPrefix("$");
  // The roll records are static, shared by all RollValue objects and outliving this one, so the
  // numbers here rely on tagDate1 starting at 0. Half of the 500 ms gives half of 5, $2.50.
  roll->addValue(Velnora::RollValue::tagDate1, 5, true, 500);
  backend->Advance(0.25);
  EXPECT_EQ(roll->lab_value2->text, "$2.50");
  // The target grows from 5 to 10 and a new 500 ms begins at 2.50, so the full half second below
  // is needed to reach $10.00.
  roll->addValue(Velnora::RollValue::tagDate1, 5, true, 500);  // while rolling: on from where it is
  backend->Advance(0.5);
  EXPECT_EQ(roll->lab_value2->text, "$10.00");
  EXPECT_FALSE(Velnora::RollValue::tagDate1.isRolling);
  // Unlike tagDate0, this record keeps its end value after the roll, so an accepted call would
  // make it 15.
  roll->addValue(Velnora::RollValue::tagDate1, 5, false);
  EXPECT_EQ(Velnora::RollValue::tagDate1.endValue, 10) << "no roll asked, nothing changes";
}

}  // namespace
