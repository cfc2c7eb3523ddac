// A restart: the app ends and starts again on the same data folder. Every stored value comes back
// as it was written, and the screens show the same balances, counters and progress.
#include <sqlite3.h>

#include <map>
#include <string>

#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_view.h"
#include "cashout/cash_show_ad_keys.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/core/app_data.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem_server.h"
#include "rewards/recvie_view.h"
#include "submission_store.h"
#include "support/flow/flow_fixture.h"
#include "util/message_center.h"

using Velnora::CashOutItemKeys;

namespace {

// Every row of the store's file, key -> "kind:value", read past the app.
std::map<std::string, std::string> StoredRows(const std::string& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, kind, CAST(value AS TEXT) FROM prefs;", -1, &select, nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    rows[key ? key : ""] = std::to_string(sqlite3_column_int(select, 1)) + ":" + (value ? value : "");
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

}  // namespace

class RestartFlowTest : public FlowTest {
 protected:
  // What the player reads on the game screen and the strip.
  std::map<std::string, std::string> Shown() const {
    std::map<std::string, std::string> shown;
    for (const char* path : {"TopBar/text_Coin", "LevelBar/CurrLevel", "LevelBar/NextLevel",
                             "PropBar/HammerBtn/count", "PropBar/Dec1Btn/count", "PropBar/Add2Btn/count"})
      shown[path] = TextOf(Find("GamePanel", path));
    shown["cash"] = TextOf(Strip()->_usdText.Get());
    shown["gift card"] = TextOf(Strip()->_amazonText.Get());
    return shown;
  }
  void CloseCashScreen() {
    if (ConditionPanel()->node()->ActiveInHierarchy()) {
      Press(ConditionPanel()->_closeBtn.Get());
      backend->Advance(0.5);
    }
    Press(CashScreen()->_currency1->_closeBtn.Get());
    ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 3));
  }
  void PlayTurns(int turns) {
    for (int i = 0; i < turns; ++i) {
      TapCell(i % 5, (2 * i) % 5);
      ASSERT_TRUE(RunUntil([this] { return !GameReady(); }, 2));
      ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 30));
    }
  }
};

TEST_F(RestartFlowTest, EveryBalanceCounterAndKeyComesBackAfterARestart) {
  StartServer(kTenDollarItem);
  Launch();
  ASSERT_TRUE(OpenModule());
  // The first merging turn offers "FreePP" (claimed directly in the sample document), then two taps.
  PlayFirstMergingTurn();
  ASSERT_TRUE(RunUntil([] { return Receipt() && Receipt()->node()->ActiveInHierarchy(); }, 3));
  backend->Advance(1.0);  // the panel has popped in
  Press(Receipt()->_redeemBtn[0].Get());
  ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 10));
  ASSERT_GT(JexNS::JexApi::GetCash("PayPal"), 0.0f);
  PlayTurns(2);
  const float reward = JexNS::JexApi::GetCash("PayPal");
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "Amazon", 3.5f);
  Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
  // An item asked for, with one of its two adverts watched.
  platform::Prefs().SetString("PayPalCashOutEMail1", "player@example.com");
  platform::Prefs().SetString("PayPalCashOutEMail2", "player-paypal");
  OpenCashScreen();
  Press(CashScreen()->_currency1->_list->FindChild("0"));
  ASSERT_TRUE(RunUntil(
      [this] { return server->Database().Count() == 1 && CashOutItemKeys("PayPal", 0).HasTask(); }, 5));
  backend->Advance(0.5);
  const std::string task = CashOutItemKeys("PayPal", 0).TaskText();
  Press(ConditionPanel()->_adBtn.Get());
  FinishAdvert();
  backend->Advance(0.5);
  ASSERT_EQ(Velnora::CashShowADKeys::Count(task), 1);
  CloseCashScreen();
  const auto shownBefore = Shown();
  Quit();
  const auto storedBefore = StoredRows(platform::AppData::PathOf("prefs.db"));
  // The puzzle's, the redeem client's and the cash-out module's keys are all on disk.
  for (const char* key :
       {"DataKey_tabrune11999Exp", "DataKey_tabrune11999CanCallFreePP", "JEX_cash_amount_PayPal",
        "JEX_cash_amount_Amazon", "JEX_show_ad_number", "JEX_all_keys", "CashOutPayPal0",
        "CurrencyCountDownTimeleftPayPal0", "PayPalCashOutEMail1"})
    EXPECT_TRUE(storedBefore.count(key)) << key;

  Launch();
  ASSERT_TRUE(OpenModule());
  backend->Advance(0.6);
  EXPECT_EQ(Shown(), shownBefore);
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), reward + 5.0f);
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("Amazon"), 3.5f);
  // The first task goes on where it was: the same start, its advert counted, nothing sent again.
  EXPECT_EQ(CashOutItemKeys("PayPal", 0).TaskText(), task);
  EXPECT_EQ(Velnora::CashShowADKeys::Count(task), 1);
  OpenCashScreen();
  Press(CashScreen()->_currency1->_list->FindChild("0"));
  backend->Advance(0.5);
  ASSERT_TRUE(ConditionPanel()->_currencyCountDown->node()->ActiveInHierarchy());
  EXPECT_EQ(server->Database().Count(), 1);
  CloseCashScreen();
  Quit();

  // Read past the app: nothing written before is lost or changed, except what a start counts.
  const auto storedAfter = StoredRows(platform::AppData::PathOf("prefs.db"));
  for (const auto& [key, value] : storedBefore) {
    auto it = storedAfter.find(key);
    ASSERT_NE(it, storedAfter.end()) << key << " was lost";
    if (key == "JEX_open_times") {
      EXPECT_EQ(it->second, "1:2");
      continue;
    }
    if (key == "VELNORA_AD_LAST_TIME_KEY") {  // every start stamps its own time
      EXPECT_GE(it->second, value);
      continue;
    }
    if (key == "OnlineOftenTotalSeconds") continue;  // counted below
    EXPECT_EQ(it->second, value) << key;
  }
  // The online time only grows: the second run was online too.
  const auto onlineSeconds = [](const std::map<std::string, std::string>& rows) {
    const auto number = [&rows](const char* key) {
      auto it = rows.find(key);
      return it == rows.end() ? 0 : std::stoi(it->second.substr(it->second.find(':') + 1));
    };
    return number("OnlineOftenTotalSeconds");
  };
  EXPECT_GE(onlineSeconds(storedAfter), onlineSeconds(storedBefore));
}
