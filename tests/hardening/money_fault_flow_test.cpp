// A redemption in the whole game while the redeem server fails in every way it can (an HTTP error,
// garbage, a refusal, nobody listening): each failure is told to the player, spends nothing, keeps
// no review id and leaves the item open; the same item then goes through once the server is well,
// and the server holds exactly the one submission the game meant.
#include <string>

#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_store.h"
#include "redeem_server.h"
#include "submission_store.h"
#include "support/flow/flow_fixture.h"
#include "util/message_center.h"

using redeemserver::FaultMode;
using Velnora::CashOutItemKeys;

class MoneyFaultFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    StartServer(kTenDollarItem);
    Launch();
    ASSERT_TRUE(OpenModule());
    // The accounts were entered before; the card sends the request itself.
    platform::Prefs().SetString("PayPalCashOutEMail1", "player@example.com");
    platform::Prefs().SetString("PayPalCashOutEMail2", "player-paypal");
    JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
    Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
    backend->Step();
    Press(Strip()->_paypalBtn.Get());
    backend->Advance(0.6);
  }
  // Taps the item's card and waits until the request is answered one way or the other.
  void TapItemAndWait() {
    platform::Node* card = Card(0);
    ASSERT_NE(card, nullptr);
    const size_t failures = log->Count("---SendReviewByItemFail---");
    Press(card);
    ASSERT_TRUE(RunUntil(
        [&] {
          return log->Count("---SendReviewByItemFail---") > failures ||
                 CashOutItemKeys("PayPal", 0).StateValue() == CashOutItemKeys::kRequested;
        },
        10));
    backend->Advance(0.5);
  }
  void ExpectNothingSpent(const std::string& fault) {
    EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 15.0f) << fault;
    EXPECT_EQ(JexNS::JexStore::GetString("review_ids", ""), "") << fault;
    EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kOpen) << fault;
    EXPECT_FALSE(CashOutItemKeys("PayPal", 0).HasTask()) << fault;
    EXPECT_TRUE(ToastShown(Velnora::CurrencyConditionView::kRequestFailed)) << fault;
  }
};

TEST_F(MoneyFaultFlowTest, EveryServerFailureSpendsNothingAndTheItemGoesThroughOnceItIsWell) {
  const std::pair<FaultMode, const char*> faults[] = {
      {FaultMode::Http500, "HTTP 500"}, {FaultMode::Garbage, "garbage"}, {FaultMode::Refuse, "refusal"}};
  for (const auto& [mode, name] : faults) {
    server->SetFault(mode);
    TapItemAndWait();
    ExpectNothingSpent(name);
    EXPECT_EQ(server->Database().Count(), 0) << name;
    backend->Advance(3);  // the toast goes
  }
  server->SetFault(FaultMode::None);
  TapItemAndWait();
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kRequested);
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);
  EXPECT_EQ(server->Database().Count(), 1);
  const auto stored = server->Database().List(std::nullopt, 10);
  ASSERT_TRUE(stored && stored->size() == 1u);
  EXPECT_EQ(JexNS::JexStore::GetString("review_ids", ""), "," + stored->front().reviewId);
}

TEST_F(MoneyFaultFlowTest, NobodyListeningSpendsNothing) {
  StopServer();
  TapItemAndWait();
  ExpectNothingSpent("connection refused");
}
