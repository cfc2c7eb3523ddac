// A redemption in the whole game while the redeem server fails in every way it can. A refusal
// spends nothing and leaves the item open. An answer the game did not get (a time-out, a connection
// dropped during the answer, an HTTP 5xx, garbage, nobody listening) spends nothing either, but the
// submission waits, through a restart too, and the next tap sends it again unchanged: the server
// answers it from its first row. Two items of one currency are never both taken, and nothing is
// sent while the store cannot save.
#include <string>

#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_store.h"
#include "redeem_server.h"
#include "submission_store.h"
#include "support/flow/answer_losing_http_client.h"
#include "support/flow/flow_fixture.h"
#include "support/full_disk_vfs.h"
#include "util/message_center.h"

using redeemserver::FaultMode;
using testsupport::AnswerLosingHttpClient;
using Loss = AnswerLosingHttpClient::Loss;
using Velnora::CashOutItemKeys;
using Velnora::CurrencyConditionView;

class MoneyFaultFlowTest : public FlowTest {
 protected:
  // Two items of $10 against a balance of $15.
  static constexpr const char* kTwoTenDollarItems = R"([
    {"item_name": "PayPal 10", "value": "10", "item_conditions": [{"name": "show_ad_number", "param": "2", "op": ">="}]},
    {"item_name": "PayPal 10 more", "value": "10", "item_conditions": [{"name": "show_ad_number", "param": "2", "op": ">="}]}
  ])";

  // The game with $15 and the payout accounts entered before, its cash screen open.
  void Begin(const std::string& items = kTenDollarItem) {
    StartServer(items);
    StartGame();
    // The accounts were entered before; the card sends the request itself.
    platform::Prefs().SetString("PayPalCashOutEMail1", "player@example.com");
    platform::Prefs().SetString("PayPalCashOutEMail2", "paypal.player@example.com");
    JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
    Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
    backend->Step();
  }
  // A start of the app up to its open cash screen, with the answer-losing client over the real one.
  void StartGame(bool restart = false) {
    if (restart) Quit();
    http = &AnswerLosingHttpClient::Install();
    Launch();
    ASSERT_TRUE(OpenModule());
    OpenCashScreen();
  }
  // Taps item `index`'s card and waits until its request is answered one way or the other.
  void TapItemAndWait(int index = 0) {
    platform::Node* card = Card(index);
    ASSERT_NE(card, nullptr);
    const size_t failures = log->Count("---SendReviewByItemFail---");
    Press(card);
    ASSERT_TRUE(RunUntil(
        [&] {
          return log->Count("---SendReviewByItemFail---") > failures ||
                 CashOutItemKeys("PayPal", index).StateValue() == CashOutItemKeys::kRequested;
        },
        10));
    backend->Advance(0.5);
  }
  void ExpectNothingSpent(const std::string& fault, const char* toast) {
    EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 15.0f) << fault;
    EXPECT_EQ(JexNS::JexStore::GetString("review_ids", ""), "") << fault;
    EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kOpen) << fault;
    EXPECT_FALSE(CashOutItemKeys("PayPal", 0).HasTask()) << fault;
    EXPECT_TRUE(ToastShown(toast)) << fault;
    backend->Advance(3);  // the toast goes
  }
  // Charged once for the one row the server holds; the item in its first task.
  void ExpectPaidOnce() {
    const auto stored = server->Database().List(std::nullopt, 10);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(JexNS::JexStore::GetString("review_ids", ""), "," + stored->front().reviewId);
    EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);
    EXPECT_FLOAT_EQ(JexNS::JexLedger::Sum("PayPal"), 5.0f);
    EXPECT_EQ(CashOutItemKeys("PayPal", 0).StateValue(), CashOutItemKeys::kRequested);
    EXPECT_FALSE(JexNS::JexApi::IsReviewWaiting("PayPal"));
  }

  AnswerLosingHttpClient* http = nullptr;
};

TEST_F(MoneyFaultFlowTest, EveryServerFailureSpendsNothingAndTheItemGoesThroughOnceItIsWell) {
  Begin();
  const struct {
    FaultMode mode;
    const char* name;
    const char* toast;
  } faults[] = {{FaultMode::Http500, "HTTP 500", CurrencyConditionView::kWaiting},
                {FaultMode::Garbage, "garbage", CurrencyConditionView::kWaiting},
                {FaultMode::Refuse, "refusal", CurrencyConditionView::kRequestFailed}};
  for (const auto& fault : faults) {
    server->SetFault(fault.mode);
    TapItemAndWait();
    ExpectNothingSpent(fault.name, fault.toast);
    EXPECT_EQ(server->Database().Count(), 0) << fault.name;
  }
  server->SetFault(FaultMode::None);
  TapItemAndWait();
  ExpectPaidOnce();
}

TEST_F(MoneyFaultFlowTest, NobodyListeningSpendsNothingAndTheSubmissionWaits) {
  Begin();
  StopServer();
  TapItemAndWait();
  ExpectNothingSpent("connection refused", CurrencyConditionView::kWaiting);
  EXPECT_TRUE(JexNS::JexApi::IsReviewWaiting("PayPal"));
}

// Each fault at its worst: the server stored the submission and its answer was lost.
class LostAnswerFlowTest : public MoneyFaultFlowTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostAnswerFlowTest, TheStoredSubmissionIsChargedOnceAfterARestart) {
  Begin();
  http->Lose(GetParam());
  TapItemAndWait();
  EXPECT_EQ(server->Database().Count(), 1);
  ExpectNothingSpent(AnswerLosingHttpClient::Name(GetParam()), CurrencyConditionView::kWaiting);
  EXPECT_TRUE(JexNS::JexApi::IsReviewWaiting("PayPal"));

  StartGame(true);
  TapItemAndWait();
  ExpectPaidOnce();
  EXPECT_EQ(http->Lost(), 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, LostAnswerFlowTest,
                         ::testing::Values(Loss::TimedOut, Loss::Dropped, Loss::Http500, Loss::Garbage),
                         [](const ::testing::TestParamInfo<Loss>& info) {
                           switch (info.param) {
                             case Loss::TimedOut: return "TimedOut";
                             case Loss::Dropped: return "Dropped";
                             case Loss::Http500: return "Http500";
                             default: return "Garbage";
                           }
                         });

// The first item's answer is late; the panel is closed and the second item tapped meanwhile.
TEST_F(MoneyFaultFlowTest, ASecondItemTappedWhileTheFirstIsOutIsNotSent) {
  Begin(kTwoTenDollarItems);
  http->Lose(Loss::Held);
  Press(Card(0));
  ASSERT_TRUE(RunUntil([&] { return server->Database().Count() == 1; }, 5));
  Press(ConditionPanel()->_closeBtn.Get());
  backend->Advance(0.4);
  http->Lose(Loss::None);
  TapItemAndWait(1);
  EXPECT_TRUE(ToastShown(CurrencyConditionView::kWaiting));
  http->Release();
  ASSERT_TRUE(
      RunUntil([] { return CashOutItemKeys("PayPal", 0).StateValue() == CashOutItemKeys::kRequested; }));
  backend->Advance(3);
  EXPECT_EQ(CashOutItemKeys("PayPal", 1).StateValue(), CashOutItemKeys::kOpen);
  ExpectPaidOnce();
  // With $5 left the second item is not even asked for.
  Press(Card(1));
  backend->Advance(0.5);
  EXPECT_TRUE(ToastShown(Velnora::CurrencyCountDown::kNotYet));
  EXPECT_EQ(server->Database().Count(), 1);
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);
}

// The disk stops taking the store's writes once the game runs: no submission goes out, the player is
// told, and once the store can write again the item goes through once.
class UnwritableStoreFlowTest : public MoneyFaultFlowTest {
 protected:
  testsupport::FullDiskVfs disk;  // under the store from its first open
};

TEST_F(UnwritableStoreFlowTest, NothingIsSentWhileTheStoreCannotSave) {
  Begin();
  disk.SetFull(true);
  TapItemAndWait();
  EXPECT_EQ(server->Database().Count(), 0);
  ExpectNothingSpent("full disk", CurrencyConditionView::kCannotSave);
  EXPECT_FALSE(JexNS::JexApi::IsReviewWaiting("PayPal"));

  disk.SetFull(false);
  StartGame(true);
  TapItemAndWait();
  ExpectPaidOnce();
}

// The disk stops taking writes while the request is out: the accepted charge cannot be saved
// and is lost with the app, but the submission kept before it went out is sent again after the
// restart and the server answers it from its row.
TEST_F(UnwritableStoreFlowTest, AChargeThatCouldNotBeSavedIsNotPaidTwice) {
  Begin();
  http->Lose(Loss::Held);
  Press(Card(0));
  ASSERT_TRUE(RunUntil([&] { return server->Database().Count() == 1; }, 5));
  disk.SetFull(true);
  http->Release();
  ASSERT_TRUE(
      RunUntil([] { return CashOutItemKeys("PayPal", 0).StateValue() == CashOutItemKeys::kRequested; }));
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);  // in this run only
  EXPECT_TRUE(platform::Prefs().HasUncommitted());

  StartGame(true);  // the changes kept in memory are gone with the app
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 15.0f);
  EXPECT_TRUE(JexNS::JexApi::IsReviewWaiting("PayPal"));
  disk.SetFull(false);
  TapItemAndWait();
  ExpectPaidOnce();
}
