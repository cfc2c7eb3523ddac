// The phone-prize panel: the spin's ring order and award table, the phone sign-in and its timer,
// the level tasks, and the order window with its advert target.
#include <cmath>
#include <string>
#include <vector>

#include "cashout/cash_out_info.h"
#include "cashout/currency_cash_view.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem_server.h"
#include "rewards/bonus_world_fixture.h"
#include "rewards/iphone12_panel.h"
#include "rewards/phone_order_done_view.h"
#include "util/message_center.h"

using Velnora::Iphone12Panel;

namespace {

// Tells a lit segment by its tint: green below 0.9 and blue below 0.5. An untinted white image has
// both at 1 and does not count.
bool Gold(const platform::Image* image) { return image->color.g < 0.9f && image->color.b < 0.5f; }

}  // namespace

// Works the panel through its own buttons and the simulated clock, and checks the outcome in
// balances and stored preferences as well as on screen.
class PhonePrizeTest : public BonusWorldTest {
 protected:
  void Open() {
    Start();
    phone->node()->SetActive(true);
    backend->Advance(0.6);
  }
  // The tasks are at the bottom of the scrolling part (the check-in shows as the panel opens).
  void ScrollDown() { phone->scrollRect->SetVerticalNormalizedPosition(0); }
  // Asks for the whole chain of parents to be active, so a node switched on inside a closed panel
  // does not count as shown. An empty reference gives false.
  bool Shown(const platform::NodeRef& node) const { return node.Get() && node->ActiveInHierarchy(); }
  // Ends the piece popup by its collect button and lets the coins land.
  void Collect() {
    ASSERT_TRUE(Shown(phone->iphone12AdObj));
    ASSERT_TRUE(phone->noADBtn->node()->ActiveSelf());
    Tap(phone->noADBtn->node());
    backend->Advance(2.5);
  }
};

TEST_F(PhonePrizeTest, TheLightWalksTheRingInItsOrderWithGrowingSteps) {
  Open();
  std::vector<int> lit;
  phone->RunSpin(9);
  const int64_t first = backend->FramesRun();
  while (phone->IsSpinning()) {
    // Looks at the ring on each frame and notes a segment only when it differs from the last one
    // noted, so a light that rests for several frames is listed once.
    for (int s = 0; s < 8; ++s)
      if (Gold(phone->spinItems[static_cast<size_t>(s)].Get()) && (lit.empty() || lit.back() != s))
        lit.push_back(s);
    backend->Step();
  }
  // Nine steps on a ring of eight: the ninth comes back to segment 0. The order is the panel's own
  // and does not follow the index.
  EXPECT_EQ(lit, (std::vector<int>{0, 6, 2, 3, 4, 5, 1, 7, 0}));
  // 0.01 + 0.02 + … + 0.09 s, then the 0.5 s pause.
  const double seconds = static_cast<double>(backend->FramesRun() - first) * backend->StepSeconds();
  // Time is counted in whole frames, so the start and the end may each be off by about one.
  EXPECT_NEAR(seconds, 0.45 + 0.5, 2 * backend->StepSeconds());
  EXPECT_TRUE(phone->spinBtn->interactable);
  EXPECT_TRUE(phone->backBtn->interactable);
}

TEST_F(PhonePrizeTest, EveryStepCountAwardsItsSegment) {
  Open();
  // Twelve step counts in a row cover the ring of eight and wrap round, so 26 and 34 give the same
  // award. By the walk above, 26 steps end on the second place of the ring, which is segment 6.
  struct Case {
    int steps;
    std::string receipt;  // a cash segment opens the receipt
    std::string piece;    // a piece segment opens the piece popup
  };
  const Case cases[] = {
      {26, "", "PuzzleiP3"},      {27, "PayPal Puzzle3", ""}, {28, "PayPal Puzzle4", ""},
      {29, "", "PuzzleiP1"},      {30, "", "PuzzleiP2"},      {31, "PayPal Puzzle2", ""},
      {32, "", "PuzzleiP4"},      {33, "PayPal Puzzle1", ""}, {34, "", "PuzzleiP3"},
      {35, "PayPal Puzzle3", ""}, {36, "PayPal Puzzle4", ""}, {37, "", "PuzzleiP1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Cleared so that a piece left over from an earlier case cannot pass for this one's award.
    phone->_state.clear();
    phone->RunSpin(c.steps);
    EXPECT_TRUE(phone->IsSpinning());
    // The steps add up to 0.005 * n * (n + 1) seconds, 3.51 for 26 steps. The 0.5 is the closing
    // pause and the 0.1 a margin.
    backend->Advance(0.005 * c.steps * (c.steps + 1) + 0.5 + 0.1);
    ASSERT_FALSE(phone->IsSpinning());
    // Called for the piece segments too, where "" shows that no receipt was opened. For a cash
    // segment it also finishes the receipt, so that the next case starts with none open.
    EXPECT_EQ(TakeReceipt(), c.receipt);
    if (!c.piece.empty()) {
      EXPECT_EQ(phone->_state, c.piece);
      EXPECT_TRUE(Shown(phone->iphone12AdObj));
      // Hidden directly instead of collected, so the next spin starts without the popup and no
      // piece is credited.
      phone->iphone12AdObj->SetActive(false);
    }
    backend->Advance(1);
  }
}

TEST_F(PhonePrizeTest, ASpinsAwardIsOfferedAgainUntilTakenOrTurnedDown) {
  Open();
  auto spinTo = [this](int steps) {
    phone->RunSpin(steps);
    backend->Advance(0.005 * steps * (steps + 1) + 0.5 + 0.1);
    ASSERT_FALSE(phone->IsSpinning());
  };
  auto showAgain = [this] {
    phone->node()->SetActive(false);
    phone->node()->SetActive(true);
    backend->Advance(0.1);
  };
  // Pieces: a popup gone without an answer (a new run starts without it) comes back with the panel;
  // once taken, nothing more.
  spinTo(26);
  ASSERT_TRUE(Shown(phone->iphone12AdObj));
  phone->iphone12AdObj->SetActive(false);
  phone->_state.clear();
  showAgain();
  EXPECT_EQ(phone->_state, "PuzzleiP3");
  const float pieces = Cash("iPhone12");
  Collect();
  EXPECT_FLOAT_EQ(Cash("iPhone12"), pieces + 1);
  phone->_state.clear();
  showAgain();
  EXPECT_FALSE(Shown(phone->iphone12AdObj));
  EXPECT_EQ(phone->_state, "");
  // Cash: the receipt turned down ends the award.
  spinTo(27);
  EXPECT_EQ(TakeReceipt(), "PayPal Puzzle3");
  showAgain();
  EXPECT_EQ(TakeReceipt(), "");
  EXPECT_FALSE(platform::Prefs().HasKey(Iphone12Panel::kSpinAwardKey));
}

TEST_F(PhonePrizeTest, PhoneSignInCreditsMarksAndWaitsADayForTheNextStep) {
  Open();
  ASSERT_TRUE(phone->_signBtn->interactable);
  EXPECT_EQ(phone->_getText->text, "GET");
  const float before = Cash("iPhone12");
  Tap(phone->_signBtn->node());
  EXPECT_EQ(phone->_state, "iP1");
  Collect();
  EXPECT_FLOAT_EQ(Cash("iPhone12"), before + 1);
  EXPECT_EQ(platform::Prefs().GetInt("signIphone"), 1);
  EXPECT_TRUE(phone->iphoneSignItems[0]->ActiveSelf());
  EXPECT_FALSE(phone->_signBtn->interactable);
  EXPECT_EQ(phone->_getText->text.substr(0, 6), "23h59m");
  EXPECT_EQ(phone->_puzzleAmountText->text, "1");
  Skip(12 * 3600);
  EXPECT_EQ(phone->_getText->text.substr(0, 6), "11h59m");
  Skip(12 * 3600);
  EXPECT_TRUE(phone->_signBtn->interactable);
  EXPECT_EQ(phone->_getText->text, "GET");
  // A popup closed without taking the reward leaves step 2 claimable.
  Tap(phone->_signBtn->node());
  EXPECT_EQ(phone->_state, "iP2");
  backend->Advance(3.1);
  ASSERT_TRUE(phone->closeBtn->node()->ActiveInHierarchy());
  Tap(phone->closeBtn->node());
  backend->Advance(0.6);
  EXPECT_FALSE(Shown(phone->iphone12AdObj));
  EXPECT_EQ(platform::Prefs().GetInt("signIphone"), 1);
  EXPECT_TRUE(phone->_signBtn->interactable);
  EXPECT_FLOAT_EQ(Cash("iPhone12"), before + 1);
}

TEST_F(PhonePrizeTest, AtLevelNineTheFirstTwoTasksAreOpenAndOneClaimSticks) {
  // Set before the panel opens, so that the tasks are laid out for level 9 from the start.
  Iphone12Panel::SetTestLevel(9);
  EXPECT_EQ(platform::Prefs().GetInt("QuorrinLevel"), 9);
  Open();
  const bool open[] = {true, true, false, false, false};
  const char* shown[] = {"9/7", "9/9", "9/12", "9/15", "9/20"};
  // A bar is 730 wide at most and shrinks with the share reached: 730 * 9 / 12 = 547.5. For 9/7
  // the share is above one and the bar stays at 730.
  const float widths[] = {730, 730, 547.5f, 438, 328.5f};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(phone->iphoneTasksBtns[i]->interactable, open[i]);
    const platform::Node* bar = phone->iphoneTasks[i]->node();
    EXPECT_EQ(bar->Parent()->GetComponentInChildren<platform::Text>(true)->text, shown[i]);
    EXPECT_NEAR(phone->iphoneTasks[i]->width, widths[i], 0.01);
  }
  const float before = Cash("iPhone12");
  ScrollDown();
  Tap(phone->iphoneTasksBtns[1]->node());
  EXPECT_EQ(phone->_state, "TaskiP2");
  Collect();
  EXPECT_FLOAT_EQ(Cash("iPhone12"), before + 2);
  // The stored key counts tasks from 0 while the state counts from 1, so "TaskiP2" is saved under
  // the key ending in 1.
  EXPECT_EQ(platform::Prefs().GetInt("IPhoneTaskeOnClick1"), 1);
  // Closing and opening again makes the panel read the stored claim, which shows that it outlasts
  // the view. The first task was not claimed and is still open.
  phone->node()->SetActive(false);
  phone->node()->SetActive(true);
  EXPECT_FALSE(phone->iphoneTasksBtns[1]->interactable);
  EXPECT_TRUE(phone->iphoneTasksBtns[0]->interactable);
}

TEST_F(PhonePrizeTest, TheOrderCompletesAtItsAdvertTargetAndCountsNoMore) {
  Open();
  phone->OrderDelivery();
  EXPECT_TRUE(platform::Prefs().HasKey("OrderDeliveryTime"));
  EXPECT_FLOAT_EQ(phone->_targetAD, 100);
  EXPECT_TRUE(Shown(phone->_orderDeliveryTime));
  for (int i = 0; i < 99; ++i)
    Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::AddOrderDeliveryShowAD);
  EXPECT_EQ(phone->_adText->text, "99/100");
  EXPECT_EQ(platform::Prefs().GetInt("IPhone12JexItem"), 0);
  EXPECT_TRUE(screens.iphone12Slot->ActiveSelf());
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::AddOrderDeliveryShowAD);
  EXPECT_EQ(platform::Prefs().GetInt("IPhone12JexItem"), 1);
  EXPECT_FALSE(screens.iphone12Slot->ActiveSelf());
  EXPECT_FLOAT_EQ(phone->_orderTask->width, 730);
  // Told on a screen of its own, once.
  platform::Node* done = phone->_orderDoneView->node();
  ASSERT_TRUE(done->ActiveInHierarchy());
  done->SetActive(false);
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::AddOrderDeliveryShowAD);
  EXPECT_EQ(platform::Prefs().GetInt("OrderDeliveryShowAD"), 100);
  EXPECT_FALSE(done->ActiveInHierarchy());
  // Retired: the entry hides whenever it is shown.
  screens.iphone12Slot->SetActive(true);
  EXPECT_FALSE(screens.iphone12Slot->ActiveSelf());
}

TEST_F(PhonePrizeTest, TheOrderWindowEndsAfterThreeDays) {
  Open();
  phone->OrderDelivery();
  Skip(3600);
  const std::string left = phone->_orderText->text;
  // Written like the cash panel's countdowns.
  EXPECT_TRUE(left == "71h0m0s" || left == "70h59m59s") << left;
  Skip(71 * 3600);
  EXPECT_FALSE(platform::Prefs().HasKey("OrderDeliveryTime"));
  EXPECT_FALSE(Shown(phone->_orderDeliveryTime));
  // Adverts still count towards the order.
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::AddOrderDeliveryShowAD);
  EXPECT_EQ(platform::Prefs().GetInt("OrderDeliveryShowAD"), 1);
}

// The order window starts only once the server has accepted the phone order: a refusal, an HTTP
// error or garbage starts nothing and takes nothing from the phone balance.
TEST_F(PhonePrizeTest, TheOrderWindowStartsOnlyWhenTheSubmissionIsAccepted) {
  Open();
  auto* shopping = screens.iphone12Slot->GetComponentInChildren<Velnora::CurrencyCashView>(true);
  ASSERT_NE(shopping, nullptr);
  // The balance as the order goes out (opening the form credits its own reward first).
  float sentWith = 0;
  auto order = [&] {
    Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenShoppingView);
    ASSERT_TRUE(shopping->node()->ActiveInHierarchy());
    shopping->_deliveryName->text = "Player One";
    shopping->_deliveryAddress->text = "12 Long Street, Springfield";
    shopping->_deliveryPhone->text = "+447700900123";
    shopping->_accountEMail1->text = "player@example.org";
    sentWith = JexNS::JexApi::GetCash("iPhone12");
    shopping->OnClickRedeemBtn();
  };
  SetBalance("iPhone12", 100);
  const int before = Submissions();
  for (auto fault : {redeemserver::FaultMode::Refuse, redeemserver::FaultMode::Http500,
                     redeemserver::FaultMode::Garbage}) {
    server->SetFault(fault);
    const size_t failures = log->Count("---SendReviewByItemFail---");
    order();
    ASSERT_TRUE(RunUntil([&] { return log->Count("---SendReviewByItemFail---") > failures; }, 10))
        << redeemserver::FaultModeName(fault);
    EXPECT_FALSE(platform::Prefs().HasKey("OrderDeliveryTime")) << redeemserver::FaultModeName(fault);
    EXPECT_FALSE(Shown(phone->_orderDeliveryTime)) << redeemserver::FaultModeName(fault);
    EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("iPhone12"), sentWith) << redeemserver::FaultModeName(fault);
    EXPECT_EQ(Submissions(), before) << redeemserver::FaultModeName(fault);
  }
  server->SetFault(redeemserver::FaultMode::None);
  order();
  ASSERT_TRUE(RunUntil([] { return platform::Prefs().HasKey("OrderDeliveryTime"); }, 10));
  EXPECT_EQ(Submissions(), before + 1);
  EXPECT_TRUE(Shown(phone->_orderDeliveryTime));
  EXPECT_EQ(platform::Prefs().GetInt("OrderDeliveryShowAD", -1), 0);
}

// Filled in, the order form still names each entry: a caption above each card, not the placeholder
// that goes as the player types.
TEST_F(PhonePrizeTest, AFilledOrderFormNamesEachEntryAboveItsCard) {
  Open();
  auto* shopping = screens.iphone12Slot->GetComponentInChildren<Velnora::CurrencyCashView>(true);
  ASSERT_NE(shopping, nullptr);
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenShoppingView);
  ASSERT_TRUE(shopping->node()->ActiveInHierarchy());
  const std::pair<platform::TextInput*, const char*> entries[] = {
      {shopping->_deliveryName.Get(), "Full name"},
      {shopping->_deliveryAddress.Get(), "Delivery address"},
      {shopping->_deliveryPhone.Get(), "Phone number"},
      {shopping->_accountEMail1.Get(), "Email"}};
  for (const auto& [field, caption] : entries) {
    ASSERT_NE(field, nullptr);
    field->text = "filled";
  }
  backend->Step();
  std::vector<platform::Text*> shown;
  for (platform::Text* text : shopping->node()->GetComponentsInChildren<platform::Text>())
    if (!text->node()->GetComponent<platform::TextInput>()) shown.push_back(text);
  for (const auto& [field, caption] : entries) {
    SCOPED_TRACE(caption);
    // The card the entry sits on, in world units.
    const platform::Node* card = field->node()->Parent()->Parent();
    const auto* rect = card->GetComponent<platform::RectSize>();
    const platform::Vec2 lo = card->TransformPoint(rect->Min()), hi = card->TransformPoint(rect->Max());
    const platform::Text* named = nullptr;
    for (platform::Text* text : shown)
      if (text->text == caption) named = text;
    ASSERT_NE(named, nullptr) << "no caption";
    const platform::Vec3 at = named->node()->WorldPosition();
    EXPECT_GT(at.y, hi.y) << "not above its card";
    EXPECT_LT(at.y - hi.y, (hi.y - lo.y)) << "too far from its card";
    EXPECT_TRUE(at.x > lo.x && at.x < hi.x) << "not over its card";
  }
}
