// A redemption as the player makes it: the cash pill, an item card, the account entry, the first
// task with its advert target and countdown, the order queue, paid out. Every step is a press on a
// button of the screen; the clock runs between them.
#include <cstdio>
#include <string>

#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/engine/node.h"
#include "platform/engine/text_input.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem_server.h"
#include "submission_store.h"
#include "support/flow/flow_fixture.h"
#include "util/message_center.h"

using Velnora::CashOutItemKeys;

namespace {

// Seconds of a countdown text "12h0m0s"; -1 when it is not one.
int CountdownSeconds(const std::string& text) {
  int h = 0, m = 0, sec = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dh%dm%ds%c", &h, &m, &sec, &tail) != 3) return -1;
  return (h * 60 + m) * 60 + sec;
}

}  // namespace

class RedemptionFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    StartServer(kTenDollarItem);
    Launch();
    ASSERT_TRUE(OpenModule());
  }
  // The panel's advert button, the advert watched to the end, a little time for the screen.
  void WatchAdvertFromThePanel() {
    const size_t shows = bridge->RewardedShows().size();
    Press(ConditionPanel()->_adBtn.Get());
    ASSERT_EQ(bridge->RewardedShows().size(), shows + 1);
    FinishAdvert();
    backend->Advance(0.5);
  }
  int Submissions() const { return server->Database().Count(); }
};

TEST_F(RedemptionFlowTest, FromTheItemCardThroughTheFirstTaskAndTheOrderQueueToPaidOut) {
  // Rewards earned earlier in play: $15 on the cash balance.
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
  Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
  backend->Step();
  EXPECT_EQ(Amount(Strip()->_usdText.Get()), "15.00");

  Press(Strip()->_paypalBtn.Get());
  backend->Advance(0.6);
  ASSERT_TRUE(CashScreen()->node()->ActiveInHierarchy());
  ASSERT_NE(Card(0), nullptr);
  EXPECT_EQ(TextOf(Card(0)->FindChild("Money")), "10");

  // No account yet: the card opens the account entry; the two fields, then Submit.
  Press(Card(0));
  backend->Advance(0.5);
  ASSERT_TRUE(AccountEntry()->node()->ActiveInHierarchy());
  EXPECT_EQ(Submissions(), 0);
  Type(AccountEntry()->_accountEMail1.Get(), "player@example.com");
  Type(AccountEntry()->_accountEMail2.Get(), "player.paypal@example.com");
  Press(AccountEntry()->_redeemBtn.Get());
  ASSERT_TRUE(RunUntil([this] { return Submissions() == 1 && CashOutItemKeys("PayPal", 0).HasTask(); }, 5));
  backend->Advance(0.5);
  EXPECT_FALSE(AccountEntry()->node()->ActiveInHierarchy());
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kRequested);
  EXPECT_EQ(platform::Prefs().GetString("PayPalCashOutEMail1"), "player@example.com");

  // The first task: its countdown of twelve hours runs on the panel; the advert target is not met.
  ASSERT_TRUE(ConditionPanel()->node()->ActiveInHierarchy());
  ASSERT_TRUE(ConditionPanel()->_currencyCountDown->node()->ActiveInHierarchy());
  // The submission's answer paces the clock to the real network, so a slow machine may have spent a
  // second or two of it; from then on the clock is the game's own.
  const int started = CountdownSeconds(TextOf(ConditionPanel()->_currencyCountDown->_nowTime.Get()));
  EXPECT_LE(started, 12 * 3600);
  EXPECT_GE(started, 12 * 3600 - 5);
  backend->SetStep(1.0);
  backend->Advance(3600);  // an hour of play later
  backend->SetStep(1.0 / 60);
  backend->Step();
  const int hourLater = CountdownSeconds(TextOf(ConditionPanel()->_currencyCountDown->_nowTime.Get()));
  EXPECT_GE(started - hourLater, 3600);
  EXPECT_LE(started - hourLater, 3601);
  WatchAdvertFromThePanel();
  EXPECT_FALSE(ConditionPanel()->_orderRequest->node()->ActiveInHierarchy());
  WatchAdvertFromThePanel();

  // The target met: the order queue replaces the countdown and counts its own adverts.
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).TaskText(), CashOutItemKeys::kOrderRunning);
  ASSERT_TRUE(ConditionPanel()->_orderRequest->node()->ActiveInHierarchy());
  EXPECT_FALSE(ConditionPanel()->_currencyCountDown->node()->ActiveInHierarchy());
  EXPECT_EQ(TextOf(ConditionPanel()->_orderRequest->_adText.Get()), "0/50");
  for (int i = 1; i < 50; ++i) WatchAdvertFromThePanel();
  EXPECT_EQ(TextOf(ConditionPanel()->_orderRequest->_adText.Get()), "49/50");
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).TaskText(), CashOutItemKeys::kOrderRunning);
  WatchAdvertFromThePanel();

  // Paid out: the panel closes, the card is locked as redeemed, one submission only, and the
  // balance the server accepted stays spent.
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).TaskText(), CashOutItemKeys::kPaidOut);
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kRedeemed);
  EXPECT_FALSE(ConditionPanel()->node()->ActiveInHierarchy());
  ASSERT_NE(Card(0), nullptr);
  EXPECT_TRUE(Card(0)->FindChild("Lock")->ActiveSelf());
  EXPECT_EQ(Submissions(), 1);
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);
  // A locked card opens nothing.
  Press(Card(0));
  backend->Advance(0.5);
  EXPECT_FALSE(ConditionPanel()->node()->ActiveInHierarchy());
  EXPECT_FALSE(AccountEntry()->node()->ActiveInHierarchy());
}
