/*
 * Checks the money texts of CashOutInstance and its guard against overlapping receipts, without
 * building any screens. In the receipt tests a listener on "OpenRecvieView" records what a request
 * announces, and the test itself plays the screen by calling RecvieViewFinish. The instance and
 * the module switch are shared by all tests here, so the receipt fixture has to leave no listener,
 * pending receipt or open switch behind.
 */
#include "cashout/cash_out_instance.h"

#include <any>
#include <string>

#include "cashout/cash_out_manger.h"
#include "support/test_env.h"
#include "util/message_center.h"

namespace {

using Velnora::CashOutInstance;
using Velnora::CashOutManger;

class CashOutMoneyText : public testsupport::QuietTest {};

struct MoneyCase {
  float cash;
  int decimals;
  const char* text;
};

TEST_F(CashOutMoneyText, ShowCashTextTable) {
  // From 100000 up, three digits and a suffix are shown and trailing zeros go (1200000 is "1.2M");
  // below that the decimals are kept in full (3 is "3.00"). Halves round up, so 2.5 gives "3". As
  // a float, 9.995 is stored slightly below that value, yet "10.00" is expected, so rounding
  // cannot rest on the exact binary value.
  const MoneyCase cases[] = {
      {0.0f, 2, "0"},
      {-3.0f, 2, "0"},
      {12.5f, 2, "12.50"},
      {12.5f, 0, "13"},
      {99999.0f, 0, "99999"},
      {123456.0f, 0, "123K"},
      {1234567.0f, 0, "1.23M"},
      {12345678.0f, 0, "12.3M"},
      {123456789.0f, 0, "123M"},
      {1234567890.0f, 0, "1.23B"},
      {1200000.0f, 0, "1.2M"},
      {1000000.0f, 0, "1M"},
      {0.125f, 2, "0.13"},
      {2.5f, 0, "3"},
      {0.05f, 1, "0.1"},
      {9.995f, 2, "10.00"},
      {3.0f, 2, "3.00"},
      {100000.0f, 0, "100K"},
  };
  auto& cash = CashOutInstance::Instance();
  for (const auto& c : cases)
    EXPECT_EQ(cash.ShowCashText(c.cash, c.decimals), c.text) << c.cash << " " << c.decimals;
}

TEST_F(CashOutMoneyText, NumFormatOfTextAndGeneralFormat) {
  auto& cash = CashOutInstance::Instance();
  EXPECT_EQ(cash.NumFormat("123456", 2), "123K");
  EXPECT_EQ(cash.NumFormat("1234567890.5", 0), "1.23B");
  EXPECT_EQ(cash.NumFormat("12345678901234", 0), "12.3T");
  // NumFormat keeps the sign and rounds halves away from zero, whereas ShowCashText turns a
  // negative amount into "0".
  EXPECT_EQ(cash.NumFormat("-12.5", 0), "-13");
  EXPECT_EQ(cash.NumFormat("abc", 2), "0");
  EXPECT_EQ(CashOutInstance::GeneralFormat(12.5f), "12.5");
  EXPECT_EQ(CashOutInstance::GeneralFormat(0.1f), "0.1");
  // Seven significant digits are kept, so the eighth is rounded into a zero.
  EXPECT_EQ(CashOutInstance::GeneralFormat(12345678.0f), "12345680");
  EXPECT_EQ(CashOutInstance::GeneralFormat(1.0f / 3.0f), "0.3333333");
  // A number too long for the last suffix is shown whole rather than read past the table.
  std::string huge(40, '9');
  EXPECT_EQ(cash.NumFormat(huge, 0), huge);
  cash.ShowCashText(12.5f, 2);
  // The remembered text is in the general format, not the "12.50" that was returned.
  EXPECT_EQ(cash.LastCashText(), "12.5");
}

class ReceiptGuardTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    // Requests are announced only while the module is on, so the switch must be set before a test
    // opens a receipt.
    CashOutManger::CashOutBool = true;
    handler = Velnora::ToolUtil::DelMessageDelivery::Of(
        [this](const Velnora::ToolUtil::MessageEntity* entity) {
          ++opened;
          // A message carries currency, event and a flag, in this order; one of another size is
          // counted but not unpacked.
          if (entity && entity->Value.size() == 3) {
            lastCurrency = std::any_cast<std::string>(entity->Value[0]);
            lastEvent = std::any_cast<std::string>(entity->Value[1]);
            lastFlag = std::any_cast<bool>(entity->Value[2]);
          }
        },
        this);
    Velnora::ToolUtil::MessageCenter::AddMsgListener("OpenRecvieView", handler);
  }
  void TearDown() override {
    Velnora::ToolUtil::MessageCenter::RemoveMsgListener("OpenRecvieView", handler);
    auto& cash = CashOutInstance::Instance();
    // A receipt left pending would make the instance turn down the first request of the next test.
    if (cash.IsRecvieViewPending()) cash.RecvieViewFinish(false);
    CashOutManger::CashOutBool = false;
    QuietTest::TearDown();
  }
  Velnora::ToolUtil::DelMessageDelivery handler;
  int opened = 0;
  std::string lastCurrency, lastEvent;
  // Starts as true so that a false seen later must have come from a message.
  bool lastFlag = true;
};

TEST_F(ReceiptGuardTest, OneReceiptAtATimeAndOnlyItsActionsRun) {
  auto& cash = CashOutInstance::Instance();
  int first = 0, second = 0, firstNoAd = 0;
  cash.OpenRecvieView(
      "PayPal", "FreePP", [&] { ++first; }, [&] { ++firstNoAd; });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(lastCurrency, "PayPal");
  EXPECT_EQ(lastEvent, "FreePP");
  EXPECT_FALSE(lastFlag);
  cash.OpenRecvieView("Amazon", "FreeAM", [&] { ++second; });
  // The second request is turned down while the first is pending: no message goes out, and its
  // action is not kept for the finish below.
  EXPECT_EQ(opened, 1);
  cash.RecvieViewFinish(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(firstNoAd, 0);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(cash.IsRecvieViewPending());
  // A finish with no receipt pending runs nothing of the earlier one.
  cash.RecvieViewFinish(true);
  EXPECT_EQ(first, 1);
}

TEST_F(ReceiptGuardTest, FinishWithoutNoAdActionOnlyClearsTheGuard) {
  auto& cash = CashOutInstance::Instance();
  int success = 0;
  cash.OpenRecvieView("PayPal", "MergePP", [&] { ++success; });
  // No no-ad action was given, so an uncredited finish must cope with an empty one.
  cash.RecvieViewFinish(false);
  EXPECT_EQ(success, 0);
  EXPECT_FALSE(cash.IsRecvieViewPending());
}

TEST_F(ReceiptGuardTest, ModuleOffLeavesTheGuardIdle) {
  CashOutManger::CashOutBool = false;
  auto& cash = CashOutInstance::Instance();
  int success = 0;
  cash.OpenRecvieView("PayPal", "FreePP", [&] { ++success; });
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(cash.IsRecvieViewPending());
  // The refused request must not have stored its action, or this finish would run it.
  cash.RecvieViewFinish(true);
  EXPECT_EQ(success, 0);
}

TEST_F(ReceiptGuardTest, AnActionThatOpensTheNextReceiptKeepsItsOwnActions) {
  auto& cash = CashOutInstance::Instance();
  int firstRuns = 0, secondRuns = 0;
  cash.OpenRecvieView("PayPal", "FreePP", [&] {
    ++firstRuns;
    cash.OpenRecvieView("Amazon", "FreeAM", [&] { ++secondRuns; });
  });
  // The guard has to be released and the stored actions taken out before the action runs.
  // Otherwise the request made inside it would be refused, or its actions wiped once the first one
  // returns.
  cash.RecvieViewFinish(true);
  EXPECT_EQ(firstRuns, 1);
  EXPECT_TRUE(cash.IsRecvieViewPending());
  EXPECT_EQ(opened, 2);
  cash.RecvieViewFinish(true);
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 1);
}

}  // namespace
