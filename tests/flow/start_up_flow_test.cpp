// Start-up of the whole game against the reference redeem server: a fresh install up to the
// cash screen, and a server that is down at one start and back at the next.
#include <filesystem>

#include "app/screens/game_screen.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "game/board/board_data.h"
#include "game/flow/game_manager.h"
#include "platform/core/app_data.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_sdk.h"
#include "support/flow/flow_fixture.h"
#include "support/sample_redeem_document.h"

class StartUpFlowTest : public FlowTest {
 protected:
  // A tap on a cube: the feed's +1 lands on it and the board takes taps again.
  void PlayOneTurn() {
    TapCell(2, 2);
    ASSERT_TRUE(RunUntil([this] { return !GameReady(); }, 2));
    ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 30));
  }
  // The item values listed on the cash screen, top to bottom.
  static std::vector<std::string> ListedItems() {
    std::vector<std::string> values;
    platform::Node* list = CashScreen()->_currency1->_list.Get();
    for (platform::Node* card : list->Children())
      if (card->ActiveSelf() && !card->IsDestroying()) values.push_back(TextOf(card->FindChild("Money")));
    return values;
  }
  int BoardSum() const {
    int sum = 0;
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) sum += BoardData::GameData_CubeList[c][r].CUBE_TYPE;
    return sum;
  }
};

TEST_F(StartUpFlowTest, AFreshInstallOpensTheModuleAndTheCashScreenShowsTheBalanceAndItems) {
  StartServer();
  Launch();
  ASSERT_TRUE(OpenModule());
  EXPECT_EQ(JexNS::JexSdk::jexStatus, JexNS::JexStatus::JEX_OPEN);
  // The client opened from the server's answer, cached as received, and counted the first day.
  EXPECT_EQ(testsupport::ReadFile(platform::AppData::PathOf("jex_config.dat")),
            testsupport::ReadFile(dataDir->File("server_config.json")));
  EXPECT_EQ(platform::Prefs().GetInt("JEX_open_times", 0), 1);
  ASSERT_TRUE(RunUntil([] { return platform::Prefs().GetInt("JEX_active_day", 0) == 1; }, 5));
  // The strip shows both balances of a new player; the puzzle goes on beneath it.
  EXPECT_EQ(Amount(Strip()->_usdText.Get()), "0");
  EXPECT_EQ(Amount(Strip()->_amazonText.Get()), "0");
  EXPECT_TRUE(GameReady());

  // The cash pill opens the cash screen: the balance and the server's items; the game waits.
  Press(Strip()->_paypalBtn.Get());
  ASSERT_TRUE(RunUntil([] { return CashScreen()->node()->ActiveInHierarchy(); }, 2));
  backend->Advance(0.6);
  EXPECT_EQ(Amount(CashScreen()->_myCashText.Get()), "0");
  EXPECT_EQ(ListedItems(), (std::vector<std::string>{"100", "200", "300", "500", "1000"}));
  EXPECT_FALSE(GameManager::GameStart);
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 1);
  // An item out of reach says so in a toast (the toasts were made before the game scene loaded).
  Press(CashScreen()->_currency1->_list->FindChild("0"));
  backend->Advance(0.3);
  EXPECT_TRUE(ToastShown("Have not reach the goal yet."));
  EXPECT_FALSE(CashScreen()->_currency2->node()->ActiveInHierarchy());
  // Closed again, the round goes on.
  Press(CashScreen()->_currency1->_closeBtn.Get());
  ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 3));
  EXPECT_FALSE(CashScreen()->node()->ActiveInHierarchy());
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 0);
}

TEST_F(StartUpFlowTest, AServerDownAtStartLeavesTheModuleOffAndTheCacheCarriesTheNextStarts) {
  // Installed while the server is down: three tries, no cache, the module stays off.
  StartServer();
  StopServer();
  Launch();
  ASSERT_TRUE(RunUntil([] { return JexNS::JexSdk::jexStatus == JexNS::JexStatus::JEX_CLOSE; }, 40));
  EXPECT_FALSE(ModuleOn());
  EXPECT_FALSE(Strip()->node()->ActiveInHierarchy());
  EXPECT_FALSE(std::filesystem::exists(platform::AppData::PathOf("jex_config.dat")));
  EXPECT_TRUE(log->Contains("load from file error"));
  // The puzzle plays on: a tap changes the board and the turn ends.
  const int before = BoardSum();
  PlayOneTurn();
  EXPECT_NE(BoardSum(), before);

  // Back at the next start: the module opens and the answer is cached.
  StartServer();
  Restart();
  ASSERT_TRUE(OpenModule());
  const std::string firstDocument = testsupport::ReadFile(dataDir->File("server_config.json"));
  EXPECT_EQ(testsupport::ReadFile(platform::AppData::PathOf("jex_config.dat")), firstDocument);

  // Down again: the cached document opens the module without the server.
  StopServer();
  log->Clear();
  Restart();
  ASSERT_TRUE(OpenModule());
  EXPECT_TRUE(log->Contains("load from file success"));
  ASSERT_TRUE(JexNS::JexApi::GetJexItemByIndex("PayPal", 0));
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetJexItemByIndex("PayPal", 0)->value, 100.0f);

  // Back with a changed document: the new one is used and replaces the cache.
  StartServer(R"([{"item_name": "PayPal 5", "value": "5", "item_conditions": [
    {"name": "active_day", "param": "1", "op": ">="}]}])");
  Restart();
  ASSERT_TRUE(OpenModule());
  const std::string cached = testsupport::ReadFile(platform::AppData::PathOf("jex_config.dat"));
  EXPECT_NE(cached, firstDocument);
  EXPECT_EQ(cached, testsupport::ReadFile(dataDir->File("server_config.json")));
  ASSERT_TRUE(JexNS::JexApi::GetJexItemByIndex("PayPal", 0));
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetJexItemByIndex("PayPal", 0)->value, 5.0f);
  Press(Strip()->_paypalBtn.Get());
  ASSERT_TRUE(RunUntil([] { return CashScreen()->node()->ActiveInHierarchy(); }, 2));
  backend->Advance(0.6);
  EXPECT_EQ(ListedItems(), std::vector<std::string>{"5"});
}

TEST_F(StartUpFlowTest, TheGamesPopupsTakePressesAboveTheCashOutStrip) {
  StartServer();
  Launch();
  ASSERT_TRUE(OpenModule());
  backend->Advance(0.6);  // the strip has moved into place
  const GameScreen& game = GameScreen::Current();
  Press(game.pauseButton);
  backend->Advance(0.5);
  ASSERT_TRUE(game.setView->ActiveInHierarchy());
  // The close button sits where the strip's sign-in button is: the popup's takes the press.
  Press(game.setCloseButton);
  EXPECT_TRUE(RunUntil([&game] { return !game.setView->ActiveInHierarchy(); }, 3));
  EXPECT_TRUE(RunUntil([this] { return GameReady(); }, 3));
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 0);
}

TEST_F(StartUpFlowTest, TheDailySignInOpensWithTheModuleOnceADay) {
  StartServer();
  Launch();
  ASSERT_TRUE(RunUntil([this] { return ModuleOn(); }, 10));
  ASSERT_TRUE(RunUntil([] { return SignInShown(); }, 1));
  ASSERT_TRUE(OpenModule());  // closed by its close button; the round goes on
  EXPECT_FALSE(SignInShown());
  // The same day again: the module opens without it.
  Restart();
  ASSERT_TRUE(RunUntil([this] { return ModuleOn(); }, 10));
  backend->Advance(1.0);
  EXPECT_FALSE(SignInShown());
  EXPECT_TRUE(GameReady());
}
