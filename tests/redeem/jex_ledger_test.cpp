// The ledger beside the balances: every credit and charge with its cause, committed with the balance
// and the caller's record, and the start's check of each balance against its ledger.
#include "redeem/jex_ledger.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/store/preference_store.h"
#include "platform/store/sqlite_store.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_store.h"
#include "support/test_env.h"

using namespace JexNS;

namespace {

// The value of `key` as another program reads the file now: what an app ended at this moment leaves.
std::string OnDisk(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value = "(none)";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1;", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (select && sqlite3_step(select) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace

class JexLedgerTest : public testsupport::QuietTest {
 protected:
  void OpenFileStore() {
    path = dataDir->File("prefs.db");
    platform::PreferenceStore::Install(platform::SqliteStore::Open(path));
  }
  std::string path;
};

TEST_F(JexLedgerTest, ACreditItsEntryAndTheCallersRecordReachTheDiskTogether) {
  OpenFileStore();
  std::string balanceDuring;
  std::string recordDuring;
  const bool committed = JexLedger::Credit("PayPal", 0.35f, CoinRuleType::Rand, {"SignPP", "", "1", ""}, [&] {
    platform::Prefs().SetInt("SignViewDayIndex", 1);
    balanceDuring = OnDisk(path, "JEX_cash_amount_PayPal");
    recordDuring = OnDisk(path, "SignViewDayIndex");
  });
  EXPECT_TRUE(committed);
  // Ended inside the transaction, the app would have left none of it.
  EXPECT_EQ(balanceDuring, "(none)");
  EXPECT_EQ(recordDuring, "(none)");
  EXPECT_EQ(OnDisk(path, "SignViewDayIndex"), "1");
  EXPECT_FLOAT_EQ(std::stof(OnDisk(path, "JEX_cash_amount_PayPal")), 0.35f);
  EXPECT_FLOAT_EQ(JexAchievementManager::GetRandCash("PayPal"), 0.35f);
  const auto entries = JexLedger::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_EQ(entries[0].currency, "PayPal");
  EXPECT_FLOAT_EQ(entries[0].amount, 0.35f);
  EXPECT_EQ(entries[0].cause.event, "SignPP");
  EXPECT_EQ(entries[0].cause.day, "1");
  EXPECT_NE(OnDisk(path, "Ledger_1"), "(none)");
  // The ledger is not among the values the client reports to the server.
  for (const auto& [key, value] : JexStore::GetAll()) EXPECT_EQ(key.find("Ledger"), std::string::npos) << key;
}

TEST_F(JexLedgerTest, ChargesAndCreditsOfEveryCurrencyAddUpToTheirBalances) {
  JexLedger::Credit("PayPal", 12.5f, CoinRuleType::Fixed, {"FreePP", "", "", ""});
  JexLedger::Credit("PayPal", 0.1f, CoinRuleType::Rand, {"MergePP", "", "", ""});
  JexLedger::Credit("Amazon", 3.0f, CoinRuleType::Fixed, {"OnlineAM", "", "", ""});
  JexLedger::Credit("iPhone12", 2.0f, CoinRuleType::Fixed, {"TaskiP1", "0", "", ""});
  JexLedger::Debit("PayPal", 10.0f, {"cash_out", "PayPal 10", "", "r-1"},
                   [] { JexAchievementManager::SaveReviewID("r-1"); });
  EXPECT_FLOAT_EQ(JexAchievementManager::GetCash("PayPal"), 2.6f);
  EXPECT_FLOAT_EQ(JexAchievementManager::GetRandCash("PayPal"), 0.0f);
  EXPECT_EQ(JexStore::GetString(JexAchievementManager::REVIEW_IDS, ""), ",r-1");
  for (const char* currency : {"PayPal", "Amazon", "iPhone12"})
    EXPECT_FLOAT_EQ(JexLedger::Sum(currency), JexAchievementManager::GetCash(currency)) << currency;
  EXPECT_FLOAT_EQ(JexLedger::Entries().back().amount, -10.0f);
  EXPECT_EQ(JexLedger::Entries().back().cause.order, "r-1");
  EXPECT_TRUE(JexLedger::CheckBalances().empty());
}

TEST_F(JexLedgerTest, AnOlderStoreOpensItsLedgerAndABalanceThatDiffersIsWarnedOf) {
  // Balances kept before the ledger existed.
  JexStore::SetFloat("cash_amount_PayPal", 7.5f);
  JexStore::SetFloat("cash_amount_Amazon", 0.0f);
  EXPECT_TRUE(JexLedger::CheckBalances().empty());
  const auto entries = JexLedger::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].cause.event, JexLedger::OPENING);
  EXPECT_FLOAT_EQ(entries[0].amount, 7.5f);
  // The opening is made once: a later start adds nothing.
  EXPECT_TRUE(JexLedger::CheckBalances().empty());
  EXPECT_EQ(JexLedger::Entries().size(), 1u);

  // A balance changed past the ledger.
  JexStore::AddFloat("cash_amount_PayPal", 8.25f);
  EXPECT_EQ(JexLedger::CheckBalances(), std::vector<std::string>{"PayPal"});
  EXPECT_TRUE(log->Contains("ledger: the balance of PayPal is 15.75 but its ledger adds up to 7.5"));
}
