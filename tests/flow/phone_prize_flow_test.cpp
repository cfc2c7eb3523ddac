// The phone prize as the player wins it: the entry button, pieces from the phone sign-in, the level
// tasks and the lucky spin, the order through the shopping form, the adverts of the order window, the
// order complete and the feature gone for good. Every step is a press on the screen.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/currency_cash_view.h"
#include "game/data/local_data_model.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/engine/ui_hit_test.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem_server.h"
#include "rewards/iphone12_panel.h"
#include "rewards/phone_order_done_view.h"
#include "rewards/recvie_view.h"
#include "submission_store.h"
#include "support/flow/flow_fixture.h"
#include "support/sample_redeem_document.h"
#include "util/message_center.h"

using Velnora::Iphone12Panel;

namespace {

// Seconds of an order countdown "71h59m58s"; -1 when it is not one.
int CountdownSeconds(const std::string& text) {
  int h = 0, m = 0, sec = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dh%dm%ds%c", &h, &m, &sec, &tail) != 3) return -1;
  return (h * 60 + m) * 60 + sec;
}

float Pieces() { return JexNS::JexApi::GetCash(Iphone12Panel::kPhone); }

struct Delivery {
  const char* name;
  const char* address;
  const char* phone;
  const char* email;
};
constexpr Delivery kDelivery{"Jane Q. Player", "12 Long Street, Springfield", "+44 7700 900123",
                             "player@example.com"};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class PhonePrizeFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    platform::Random::Seed(13);
    StartServerWith(testsupport::SmallPhoneDocument());
    // A player who reached level 9 in earlier sessions.
    Launch();
    LocalDataModel::SetLocalDataByKey<int>(LocalDataKey::Level, 9);
    Restart();
    ASSERT_TRUE(OpenModule());
  }

  static platform::Node* View() { return Find("Iphone12View"); }
  static bool Shown(const platform::NodeRef& node) { return node.Get() && node->ActiveInHierarchy(); }
  static bool Interactable(const platform::WeakRef<platform::Button>& button) {
    return button.Get() && button->interactable;
  }
  bool ReceiptShown() const { return Receipt() && Receipt()->node()->ActiveInHierarchy(); }

  // The piece popup is up with its collect button (the rules pay these pieces directly); the
  // player collects and the coins land on the piece counter.
  void CollectFromThePopup(float expectedPieces) {
    ASSERT_TRUE(RunUntil([] { return Shown(Panel()->iphone12AdObj); }, 1));
    backend->Advance(0.4);
    ASSERT_TRUE(Panel()->noADBtn->node()->ActiveInHierarchy());
    EXPECT_FALSE(Panel()->watchAdBtn->node()->ActiveInHierarchy());
    Press(Panel()->noADBtn->node());
    EXPECT_FALSE(Shown(Panel()->iphone12AdObj));
    ASSERT_TRUE(RunUntil([expectedPieces] { return Pieces() == expectedPieces; }, 5));
    backend->Advance(2.0);  // the coins have landed
  }
  // The spin has stopped on a segment: pieces come through the piece popup, cash through the
  // receipt screen; either is collected.
  void CollectTheSpin() {
    ASSERT_TRUE(RunUntil([] { return !Panel()->IsSpinning(); }, 10));
    backend->Advance(0.2);
    if (Shown(Panel()->iphone12AdObj)) {
      CollectFromThePopup(Pieces() + 1);
      return;
    }
    ASSERT_TRUE(ReceiptShown()) << "the spin paid nothing";
    backend->Advance(1.0);
    const float cash = JexNS::JexApi::GetCash("PayPal");
    Press(Receipt()->_redeemBtn[0].Get());
    ASSERT_TRUE(RunUntil([this] { return !ReceiptShown(); }, 10));
    EXPECT_GT(JexNS::JexApi::GetCash("PayPal"), cash);
    backend->Advance(1.0);
    // Back on the panel, the cash-out strip behind it hidden again.
    EXPECT_TRUE(Panel()->node()->ActiveInHierarchy());
    EXPECT_FALSE(Shown(Panel()->_cashOutView));
  }
  // The order's bonus pieces are offered behind an advert first; "no thanks" opens the form.
  void DeclineTheOrderBonus() {
    ASSERT_TRUE(RunUntil([] { return Shown(Panel()->iphone12AdObj); }, 1));
    EXPECT_TRUE(Panel()->watchAdBtn->node()->ActiveInHierarchy());
    backend->Advance(3.1);
    Press(Panel()->closeBtn->node());
    backend->Advance(0.5);
  }
  void Type(platform::TextInput* field, const char* text) {
    ASSERT_NE(field, nullptr);
    Press(field->node());
    backend->TypeText(text);
    backend->Step();
  }
  // The order form's four entries typed afresh, then its button pressed.
  void Order(Velnora::CurrencyCashView* form, const Delivery& delivery) {
    const std::pair<platform::TextInput*, const char*> entries[] = {
        {form->_deliveryName.Get(), delivery.name},
        {form->_deliveryAddress.Get(), delivery.address},
        {form->_deliveryPhone.Get(), delivery.phone},
        {form->_accountEMail1.Get(), delivery.email}};
    for (const auto& [field, text] : entries) {
      ASSERT_NE(field, nullptr);
      field->SetTextWithoutNotify("");
      if (*text) Type(field, text);
    }
    Press(form->_redeemBtn.Get());
  }
};

TEST_F(PhonePrizeFlowTest, FromThePiecesThroughTheOrderAndItsAdvertsToTheFeatureRetired) {
  backend->Advance(0.6);  // the entry button has slid in
  ASSERT_TRUE(View()->ActiveInHierarchy());
  OpenPanel();
  Iphone12Panel* panel = Panel();
  EXPECT_FALSE(Shown(panel->_cashOutView));
  // Pieces are counted whole.
  EXPECT_EQ(TextOf(panel->_fillText.Get()), "0/5");
  EXPECT_EQ(TextOf(panel->_puzzleAmountText.Get()), "0");
  EXPECT_FALSE(Interactable(panel->_acquireBtn));
  // At level 9 the tasks for levels 7 and 9 are open, the others show how far the player is.
  for (int i = 0; i < Iphone12Panel::kTasks; ++i)
    EXPECT_EQ(Interactable(panel->iphoneTasksBtns[i]), i < 2) << i;
  EXPECT_EQ(TextOf(panel->iphoneTasks[2]->node()->Parent()), "9/12");

  // The phone sign-in's first step: one piece, the mark, then the day's timer on the button.
  ASSERT_EQ(TextOf(panel->_getText.Get()), "GET");
  PressInPanel(panel->_signBtn);
  ASSERT_TRUE(RunUntil([] { return Shown(Panel()->iphone12AdObj); }, 1));
  EXPECT_EQ(TextOf(panel->puzzleCountText.Get()), "0");
  EXPECT_EQ(TextOf(panel->increaseText.Get()), "1");
  CollectFromThePopup(1);
  EXPECT_EQ(TextOf(panel->_fillText.Get()), "1/5");
  EXPECT_TRUE(panel->iphoneSignItems[0]->ActiveSelf());
  EXPECT_FALSE(panel->iphoneSignItems[1]->ActiveSelf());
  EXPECT_EQ(platform::Prefs().GetInt("signIphone"), 1);
  EXPECT_FALSE(Interactable(panel->_signBtn));
  EXPECT_EQ(TextOf(panel->_getText.Get()).substr(0, 3), "23h");

  // Both open tasks: two pieces each; a taken task stays taken.
  PressInPanel(panel->iphoneTasksBtns[0]);
  CollectFromThePopup(3);
  PressInPanel(panel->iphoneTasksBtns[1]);
  CollectFromThePopup(5);
  EXPECT_FALSE(Interactable(panel->iphoneTasksBtns[0]));
  EXPECT_FALSE(Interactable(panel->iphoneTasksBtns[1]));
  EXPECT_EQ(platform::Prefs().GetInt("IPhoneTaskeOnClick0"), 1);
  EXPECT_EQ(platform::Prefs().GetInt("IPhoneTaskeOnClick1"), 1);

  // The day's free spin, no advert asked.
  const size_t adverts = bridge->RewardedShows().size();
  ASSERT_TRUE(Shown(panel->spinTextObj));
  PressInPanel(panel->spinBtn);
  EXPECT_EQ(bridge->RewardedShows().size(), adverts);
  EXPECT_TRUE(Shown(panel->adObj));
  // While it spins the panel stands still under a drag.
  const platform::Vec2 scrolled = panel->scrollRect->Scroll();
  const platform::Vec2 middle = platform::HeadlessBackend::NodeScreenCentre(panel->scrollRect->node());
  backend->DragScreen({middle.x, middle.y + 150}, {middle.x, middle.y - 150}, 8);
  EXPECT_EQ(panel->scrollRect->Scroll().y, scrolled.y);
  CollectTheSpin();

  // The target reached: the order button opens the shopping form; the order goes to the server.
  EXPECT_EQ(TextOf(panel->_fillText.Get()).substr(TextOf(panel->_fillText.Get()).find('/')), "/5");
  ASSERT_TRUE(Interactable(panel->_acquireBtn));
  PressInPanel(panel->_acquireBtn);
  DeclineTheOrderBonus();
  auto* form = View()->GetComponentInChildren<Velnora::CurrencyCashView>(true);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->node()->ActiveInHierarchy());
  // An order, not a payout: it asks for what a delivery needs. A fault is told and nothing is kept
  // or sent until every entry passes.
  EXPECT_EQ(TextOf(form->node()->FindChild("viewbox")->FindChild("title-Phone order")), "Phone order");
  const std::string nameKey = Velnora::CashOutItemKeys::DeliveryKey(Iphone12Panel::kPhone, "Name");
  const struct {
    Delivery entries;
    const char* toast;
  } faults[] = {
      {{"", kDelivery.address, kDelivery.phone, kDelivery.email}, Velnora::CurrencyCashView::kNoName},
      {{kDelivery.name, "Main St", kDelivery.phone, kDelivery.email}, Velnora::CurrencyCashView::kNoAddress},
      {{kDelivery.name, kDelivery.address, "", kDelivery.email}, Velnora::CurrencyCashView::kNoPhone},
      {{kDelivery.name, kDelivery.address, "555-12", kDelivery.email}, Velnora::CurrencyCashView::kBadPhone},
      {{kDelivery.name, kDelivery.address, kDelivery.phone, "notanemail"},
       Velnora::CurrencyCashView::kBadEmail},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.toast);
    Order(form, fault.entries);
    EXPECT_TRUE(ToastShown(fault.toast));
    backend->Advance(3.0);
    EXPECT_TRUE(form->node()->ActiveInHierarchy());
    EXPECT_FALSE(platform::Prefs().HasKey(nameKey));
    EXPECT_EQ(server->Database().Count(), 0);
  }
  Order(form, kDelivery);
  ASSERT_TRUE(RunUntil(
      [this] { return server->Database().Count() == 1 && platform::Prefs().HasKey("OrderDeliveryTime"); },
      5));
  backend->Advance(0.5);
  EXPECT_FALSE(form->node()->ActiveInHierarchy());
  // The server has the delivery, one entry a line, as the order's account.
  const auto stored = server->Database().List(std::nullopt, 10);
  ASSERT_TRUE(stored && stored->size() == 1u);
  EXPECT_EQ(stored->front().email, kDelivery.email);
  EXPECT_EQ(stored->front().account, "Jane Q. Player\n12 Long Street, Springfield\n+44 7700 900123");
  // Kept for the next order, sealed like the payout accounts: not a byte of it in the clear.
  platform::Prefs().Save();
  EXPECT_EQ(platform::Prefs().GetString(nameKey), kDelivery.name);
  for (const char* file : {"prefs.db", "prefs.db-wal"})
    for (const char* clear : {kDelivery.name, kDelivery.address, kDelivery.phone})
      EXPECT_EQ(FileText(std::filesystem::path(dataDir->Path()) / file).find(clear), std::string::npos)
          << file << ": " << clear;
  // The order window: three days of countdown, the advert target of the phone item.
  ASSERT_TRUE(Shown(panel->_orderDeliveryTime));
  EXPECT_EQ(TextOf(panel->_adText.Get()), "0/2");
  const int left = CountdownSeconds(TextOf(panel->_orderText.Get()));
  EXPECT_LE(left, 72 * 3600);
  EXPECT_GE(left, 72 * 3600 - 5);
  EXPECT_EQ(platform::Prefs().GetInt("OrderDeliveryShowAD", -1), 0);
  // No gift-card message for a phone order.
  EXPECT_FALSE(ToastShown("The Paypal Gift Card will be cash out your account in 15 working days."));

  // Every rewarded advert watched counts: here the spins after the free one.
  PressInPanel(panel->spinBtn);
  ASSERT_EQ(bridge->RewardedShows().size(), adverts + 1);
  FinishAdvert();
  EXPECT_EQ(TextOf(panel->_adText.Get()), "1/2");
  CollectTheSpin();
  PressInPanel(panel->spinBtn);
  ASSERT_EQ(bridge->RewardedShows().size(), adverts + 2);
  FinishAdvert();

  // The target met: the order is complete, the whole phone view goes, and a screen of its own tells
  // the player until they close it; the game waits meanwhile.
  EXPECT_EQ(platform::Prefs().GetInt("IPhone12JexItem"), 1);
  EXPECT_FALSE(View()->ActiveSelf());
  Velnora::PhoneOrderDoneView* done = panel->_orderDoneView.Get();
  ASSERT_NE(done, nullptr);
  backend->Advance(3.0);
  ASSERT_TRUE(done->node()->ActiveInHierarchy());
  EXPECT_EQ(TextOf(done->node()->FindChild("viewbox")->FindChild("title-Order complete")), "Order complete");
  EXPECT_FALSE(ToastShown(Iphone12Panel::kDone));
  EXPECT_TRUE(Hits(done->_okBtn.Get()));
  Press(done->_okBtn.Get());
  backend->Advance(0.5);
  EXPECT_FALSE(done->node()->ActiveInHierarchy());
  EXPECT_EQ(server->Database().Count(), 1);

  // It stays retired after a restart; the pieces stay as the server left them.
  const float piecesLeft = Pieces();
  Restart();
  ASSERT_TRUE(OpenModule());
  backend->Advance(1.0);
  EXPECT_FALSE(View()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Pieces(), piecesLeft);
}

TEST_F(PhonePrizeFlowTest, TheOrdersBonusPiecesComeOnceThroughTheirAdvertAndOnlyOneOrderIsPlaced) {
  // The target reached before ("iPhone12Rv" takes an advert in the sample document).
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, Iphone12Panel::kPhone, 5.0f);
  backend->Advance(0.6);
  OpenPanel();
  Iphone12Panel* panel = Panel();
  auto* form = View()->GetComponentInChildren<Velnora::CurrencyCashView>(true);
  ASSERT_NE(form, nullptr);
  // Asking to order again and again pays nothing by itself: the bonus waits for its advert.
  for (int opening = 0; opening < 3; ++opening) {
    PressInPanel(panel->_acquireBtn);
    DeclineTheOrderBonus();
    ASSERT_TRUE(form->node()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Pieces(), 5.0f) << opening;
    Press(form->_closeBtn.Get());
    backend->Advance(0.5);
  }
  // Watched once: the bonus is credited, then the form opens; it is offered no more.
  PressInPanel(panel->_acquireBtn);
  ASSERT_TRUE(RunUntil([] { return Shown(Panel()->iphone12AdObj); }, 1));
  const float bonus = panel->_canShowResult.value;
  ASSERT_GT(bonus, 0.0f);
  Press(panel->watchAdBtn->node());
  FinishAdvert();
  EXPECT_FLOAT_EQ(Pieces(), 5.0f + bonus);
  backend->Advance(2.5);  // the coins have landed
  ASSERT_TRUE(form->node()->ActiveInHierarchy());
  Press(form->_closeBtn.Get());
  backend->Advance(0.5);
  ASSERT_FALSE(form->node()->ActiveInHierarchy());
  PressInPanel(panel->_acquireBtn);
  backend->Advance(0.5);
  EXPECT_FALSE(Shown(panel->iphone12AdObj));
  ASSERT_TRUE(form->node()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Pieces(), 5.0f + bonus);

  // The order: five pieces spent; what is left and more is no second order.
  Order(form, kDelivery);
  ASSERT_TRUE(RunUntil([] { return platform::Prefs().HasKey("OrderDeliveryTime"); }, 5));
  backend->Advance(0.5);
  EXPECT_FLOAT_EQ(Pieces(), bonus);
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, Iphone12Panel::kPhone, 5.0f);
  panel->node()->SetActive(false);
  OpenPanel();
  EXPECT_FALSE(Interactable(panel->_acquireBtn));
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenShoppingView);
  backend->Advance(0.5);
  EXPECT_FALSE(form->node()->ActiveInHierarchy());
  EXPECT_EQ(server->Database().Count(), 1);
}
