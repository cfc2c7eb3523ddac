// The cash-out strip and the currency screens as the player meets them: balances on the game
// screen, the buttons that open the screens, and the game paused while a form is open.
#include "app/screens/cash_out_layout.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "cashout/cash_out_world_fixture.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "util/event_dispatcher.h"
#include "util/message_center.h"

using Velnora::CashOutInfo;
using Velnora::CashOutManger;
using Velnora::ToolUtil::MessageCenter;

class CashOutScreensTest : public CashOutWorldTest {
 protected:
  void SetUp() override {
    CashOutWorldTest::SetUp();
    for (auto [evt, name] : {std::pair{ToolUtil::EventEnum::GamePause, "GamePause"},
                             std::pair{ToolUtil::EventEnum::GameStart, "GameStart"}})
      ToolUtil::EventDispatcher::Global().AddEventListener(
          evt, ToolUtil::EventHandler::Of(
                   [this, name = name](const ToolUtil::EventArgs&) { gameEvents.push_back(name); }, this));
    StartServer();
    StartModule();
    backend->Advance(0.6);  // the strip's buttons are in place
  }
  void TearDown() override {
    ToolUtil::EventDispatcher::Global().ClearEvent(ToolUtil::EventEnum::GamePause);
    ToolUtil::EventDispatcher::Global().ClearEvent(ToolUtil::EventEnum::GameStart);
    CashOutWorldTest::TearDown();
  }
  std::string Usd() const { return screens.cashOutView->_usdText->text; }
  std::string Gift() const { return screens.cashOutView->_amazonText->text; }
  std::vector<std::string> gameEvents;
};

TEST_F(CashOutScreensTest, TheStripShowsBothBalancesAndRedrawsThemOnRefresh) {
  EXPECT_TRUE(screens.cashOutView->node()->ActiveInHierarchy());
  EXPECT_EQ(Usd(), "<size=40>$</size>0");
  SetBalance("PayPal", 12.5f);
  SetBalance("Amazon", 3.0f);
  EXPECT_EQ(Usd(), "<size=40>$</size>0");  // nothing redraws by itself
  MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
  EXPECT_EQ(Usd(), "<size=40>$</size>12.50");
  EXPECT_EQ(Gift(), "<size=40>$</size>3.00");
  SetBalance("PayPal", 7.25f);
  MessageCenter::DispatchMessage("AmendInitLanguageTool");
  EXPECT_EQ(Usd(), "<size=40>$</size>7.25");
}

TEST_F(CashOutScreensTest, EachButtonOpensItsScreenAndTheGameWaitsForTheLastForm) {
  SetBalance("PayPal", 4.0f);
  gameEvents.clear();
  Tap(screens.cashOutView->_paypalBtn.Get());
  platform::Node* cash = screens.paypalView->node();
  EXPECT_TRUE(cash->ActiveSelf());
  EXPECT_EQ(CashOutManger::FormCount, 1);
  EXPECT_EQ(gameEvents, std::vector<std::string>{"GamePause"});
  EXPECT_EQ(screens.paypalView->_myCashText->text, "<size=70>$</size> 4.00");
  // The gift-card screen over it: two forms, the game still paused.
  MessageCenter::DispatchMessage(CashOutInfo::OpenAmazonView);
  EXPECT_EQ(CashOutManger::FormCount, 2);
  backend->Advance(0.6);
  Tap(screens.amazonView->_currency1->_closeBtn.Get());
  backend->Advance(0.4);
  EXPECT_FALSE(screens.amazonView->node()->ActiveSelf());
  EXPECT_EQ(CashOutManger::FormCount, 1);
  EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), "GameStart"), 0);
  Tap(screens.paypalView->_currency1->_closeBtn.Get());
  backend->Advance(0.4);
  EXPECT_FALSE(cash->ActiveSelf());
  EXPECT_EQ(CashOutManger::FormCount, 0);
  EXPECT_EQ(gameEvents.back(), "GameStart");
  EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), "GamePause"), 4);

  // The sign-in button asks for the sign-in screen, which the reward features provide.
  Tap(screens.cashOutView->_signBtn.Get());
  EXPECT_TRUE(log->Contains("no sign-in screen in the scene"));
}
