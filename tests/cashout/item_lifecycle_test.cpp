// A redemption item's whole life against the reference redeem server: what the player sees on the
// cash screen, what is stored, and what the server receives.
#include "app/screens/cash_out_layout.h"
#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_world_fixture.h"
#include "cashout/cash_show_ad_keys.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "cashout/currency_progressbar.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "fault_mode.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem_server.h"
#include "util/message_center.h"
#include "util/tool.h"

using Velnora::CashOutInfo;
using Velnora::CashOutItemKeys;
using Velnora::CashShowADKeys;
using Velnora::ToolUtil::MessageCenter;

namespace {

// Item 0: $10 after 2 adverts; item 1: $20 after 3; item 2: $30 with no advert target; item 3: $40.
constexpr const char* kItems = R"([
  {"item_name": "PayPal 10", "value": "10", "item_conditions": [
    {"name": "active_day", "param": "1", "op": ">="}, {"name": "show_ad_number", "param": "2", "op": ">="}]},
  {"item_name": "PayPal 20", "value": "20", "item_conditions": [{"name": "show_ad_number", "param": "3", "op": ">="}]},
  {"item_name": "PayPal 30", "value": "30", "item_conditions": [{"name": "active_day", "param": "1", "op": ">="}]},
  {"item_name": "PayPal 40", "value": "40", "item_conditions": [{"name": "show_ad_number", "param": "1", "op": ">="}]}
])";
constexpr const char* kNotYet = "Have not reach the goal yet.";

}  // namespace

class ItemLifecycleTest : public CashOutWorldTest {
 protected:
  void SetUp() override {
    CashOutWorldTest::SetUp();
    StartServer(kItems);
    StartModule();
  }
  Velnora::CurrencyView* Screen() const { return screens.paypalView; }
  Velnora::CurrencyConditionView* Panel() const { return Screen()->_currency2.Get(); }
  Velnora::CurrencyCashView* Entry() const { return Screen()->_currencyLogin.Get(); }
  Velnora::CurrencyCountDown* CountDown() const { return Panel()->_currencyCountDown.Get(); }
  Velnora::CurrencyOrderRequest* Queue() const { return Panel()->_orderRequest.Get(); }
  platform::Node* List() const { return Screen()->_currency1->_list.Get(); }
  platform::Node* Button(int index) const { return List()->FindChild(std::to_string(index)); }

  void OpenCashScreen() {
    MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
    backend->Advance(0.6);  // the list has scaled in
  }
  void CloseCashScreen() {
    Screen()->node()->SetActive(false);
    backend->Step();
  }
  void StoreAccounts() {
    platform::Prefs().SetString("PayPalCashOutEMail1", "player@example.com");
    platform::Prefs().SetString("PayPalCashOutEMail2", "pp-1");
  }
  // Taps the item and waits for the server's answer to its request, if any goes out.
  void TapItem(int index) {
    if (Panel()->node()->ActiveSelf()) {
      Tap(Panel()->_closeBtn.Get());
      backend->Advance(0.4);
    }
    Tap(Button(index));
    backend->Advance(0.4);
    RunUntil([] { return false; }, 0.3);
  }
  void RequestItem(int index) {
    const int before = Submissions();
    TapItem(index);
    ASSERT_TRUE(
        RunUntil([&] { return Submissions() > before && CashOutItemKeys("PayPal", index).HasTask(); }));
  }
  std::string Task(int index) const { return CashOutItemKeys("PayPal", index).TaskText(); }
  int State(int index) const { return CashOutItemKeys("PayPal", index).StateValue(); }
  std::string Shown(platform::WeakRef<platform::Text> label) const { return label ? label->text : "(none)"; }
  // The number of adverts the panel's advert button asks for.
  std::string AdvertsAskedFor() const {
    const std::string text = Shown(Panel()->_lookADText);
    const size_t open = text.find('>'), close = text.find("</color>");
    return open == std::string::npos || close == std::string::npos ? text
                                                                   : text.substr(open + 1, close - open - 1);
  }
};

TEST_F(ItemLifecycleTest, BalanceTooLowThenAccountsThenOneRequestAndTheTwelveHourExpiry) {
  SetBalance("PayPal", 9.5f);
  OpenCashScreen();
  TapItem(0);
  EXPECT_EQ(ToastsShown(kNotYet), 1);
  EXPECT_FALSE(Panel()->node()->ActiveSelf());
  EXPECT_EQ(Submissions(), 0);

  // Enough balance but no accounts: the account entry opens, nothing is sent.
  SetBalance("PayPal", 15.0f);
  TapItem(0);
  EXPECT_TRUE(Entry()->node()->ActiveSelf());
  EXPECT_EQ(Submissions(), 0);
  // Submitting with an empty entry stores and sends nothing.
  Tap(Entry()->_accountEMail1->node());
  backend->TypeText("notanemail");
  backend->Step();
  Tap(Entry()->_redeemBtn.Get());
  EXPECT_TRUE(Entry()->node()->ActiveSelf());
  EXPECT_FALSE(platform::Prefs().HasKey("PayPalCashOutEMail2"));
  EXPECT_EQ(ToastsShown(Velnora::CurrencyCashView::kBadEmail), 1);  // the first fault is told
  // An address without its "@" and domain, or an account that is neither an address nor a number, is
  // refused with the toast naming it; nothing is stored or sent.
  const std::string odd = "pp \"1\" \xF0\x9F\x98\x80 " + std::string(300, 'x');
  Tap(Entry()->_accountEMail2->node());
  backend->TypeText(odd.c_str());
  backend->Step();
  Tap(Entry()->_redeemBtn.Get());
  EXPECT_EQ(ToastsShown(Velnora::CurrencyCashView::kBadEmail), 2);
  Entry()->_accountEMail1->SetTextWithoutNotify("player@example.com");
  Tap(Entry()->_redeemBtn.Get());
  EXPECT_EQ(ToastsShown(Velnora::CurrencyCashView::kBadAccount), 1);
  EXPECT_TRUE(Entry()->node()->ActiveSelf());
  EXPECT_FALSE(platform::Prefs().HasKey("PayPalCashOutEMail1"));
  EXPECT_EQ(Submissions(), 0);
  // A PayPal account by its mobile number, pasted with a blank at its end, is stored as the number.
  const std::string account = "+4915112345678";
  Entry()->_accountEMail2->SetTextWithoutNotify(account + " ");
  Tap(Entry()->_redeemBtn.Get());
  EXPECT_FALSE(Entry()->node()->ActiveSelf());
  EXPECT_EQ(platform::Prefs().GetString("PayPalCashOutEMail2"), account);
  ASSERT_TRUE(RunUntil([&] { return Submissions() == 1 && State(0) == CashOutItemKeys::kRequested; }));
  EXPECT_FALSE(log->Contains(account));  // never in the log in the clear
  EXPECT_TRUE(CashOutItemKeys::IsDate(Task(0)));
  EXPECT_TRUE(Panel()->node()->ActiveSelf());
  EXPECT_TRUE(CountDown()->node()->ActiveSelf());
  const auto tags = Velnora::ToolUtil::Tool::GetStringArray("CashShowADKeys");
  EXPECT_EQ(tags, std::vector<std::string>{CashShowADKeys::Tag(Task(0))});

  // Tapping it again shows its task; no second request goes out.
  CloseCashScreen();
  OpenCashScreen();
  TapItem(0);
  EXPECT_EQ(Submissions(), 1);
  EXPECT_TRUE(CountDown()->node()->ActiveSelf());

  // The first task ends exactly 12 hours after its start: at 11:59:59 into it 0h0m1s is left,
  // and the second the clock reaches 12:00:00 the item is open again.
  const std::string started = Task(0);
  const auto end = *Velnora::Util::DateTimeUtil::Parse(started) + std::chrono::hours(12);
  Skip(12 * 3600 - 5);
  std::string lastShown;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!CashOutItemKeys("PayPal", 0).HasTask()) return true;
        lastShown = Shown(CountDown()->_nowTime);
        return false;
      },
      10));
  EXPECT_EQ(lastShown, "0h0m1s");
  EXPECT_EQ(Velnora::CashOutDates::Now(), end);
  EXPECT_FALSE(CashOutItemKeys("PayPal", 0).HasTask());
  EXPECT_EQ(State(0), CashOutItemKeys::kOpen);
  EXPECT_FALSE(Panel()->node()->ActiveSelf());
  EXPECT_EQ(ToastsShown(kNotYet), 1);
  EXPECT_TRUE(Velnora::ToolUtil::Tool::GetStringArray("CashShowADKeys").empty());
  // The server keeps the accepted redemption: the balance does not come back.
  EXPECT_LT(JexNS::JexApi::GetCash("PayPal"), 15.0f);
}

TEST_F(ItemLifecycleTest, AdvertTargetThenTheOrderQueueToFiftyThenPaidOutThenArchivedAfterThirtyDays) {
  StoreAccounts();
  SetBalance("PayPal", 15.0f);
  OpenCashScreen();
  RequestItem(0);
  const std::string firstTask = Task(0);
  // The advert button asks for what the task on show needs: the first task's two adverts, not the
  // queue's fifty.
  EXPECT_EQ(AdvertsAskedFor(), "2");
  WatchAdvert();
  EXPECT_EQ(Task(0), firstTask);  // 1 of 2
  EXPECT_EQ(CashShowADKeys::Count(firstTask), 1);
  EXPECT_EQ(AdvertsAskedFor(), "1");
  WatchAdvert();
  // The advert target is met: the order queue starts, shown on the panel, and the tag is dropped.
  EXPECT_EQ(Task(0), CashOutItemKeys::kOrderRunning);
  EXPECT_TRUE(Queue()->node()->ActiveSelf());
  EXPECT_FALSE(CountDown()->node()->ActiveSelf());
  EXPECT_EQ(Shown(Queue()->_adText), "0/50");
  EXPECT_EQ(AdvertsAskedFor(), "50");
  EXPECT_TRUE(Velnora::ToolUtil::Tool::GetStringArray("CashShowADKeys").empty());
  backend->Step();
  // The queue's own words: its three days, not a daily limit.
  EXPECT_NE(Shown(Queue()->_orderText).find("within <color=#B2842F>7"), std::string::npos)
      << Shown(Queue()->_orderText);
  for (int i = 0; i < 49; ++i) WatchAdvert();
  EXPECT_EQ(Shown(Queue()->_adText), "49/50");
  EXPECT_EQ(AdvertsAskedFor(), "1");
  EXPECT_EQ(Task(0), CashOutItemKeys::kOrderRunning);
  WatchAdvert();
  EXPECT_EQ(platform::Prefs().GetInt("CurrencyOrderRequestAdCountPayPal0"), 50);
  // The 50th advert finished the queue; the same advert's check pays the item out.
  EXPECT_EQ(Task(0), CashOutItemKeys::kPaidOut);
  EXPECT_EQ(State(0), CashOutItemKeys::kRedeemed);
  EXPECT_FALSE(Panel()->node()->ActiveSelf());
  backend->Advance(0.2);
  ASSERT_NE(Button(0), nullptr);
  EXPECT_TRUE(Button(0)->FindChild("Lock")->ActiveSelf());
  EXPECT_TRUE(platform::Prefs().HasKey("SendReviewByItemTimePayPal0"));
  EXPECT_EQ(Submissions(), 1);

  // A locked item does not open its panel.
  TapItem(0);
  EXPECT_FALSE(Panel()->node()->ActiveSelf());

  // 30 days on it is archived (at the screen's next showing after that) and no longer listed.
  CloseCashScreen();
  Skip(31 * 24 * 3600.0, 60);
  OpenCashScreen();
  CloseCashScreen();
  OpenCashScreen();
  EXPECT_EQ(Task(0), CashOutItemKeys::kArchived);
  EXPECT_EQ(Button(0), nullptr);
  ASSERT_NE(Button(1), nullptr);
  EXPECT_EQ(List()->Child(0), Button(1));
}

TEST_F(ItemLifecycleTest, ArchivedItemsLeaveNoGapsAndPaidItemsAreLocked) {
  const std::pair<int, const char*> stored[] = {{0, "2"}, {1, "1"}, {2, "2"}};
  for (const auto& [index, task] : stored) {
    CashOutItemKeys keys("PayPal", index);
    keys.SetState(CashOutItemKeys::kRedeemed);
    keys.SetTask(task);
  }
  OpenCashScreen();
  ASSERT_EQ(List()->ChildCount(), 2u);
  platform::Node* paid = List()->Child(0);
  platform::Node* open = List()->Child(1);
  EXPECT_EQ(paid->Name(), "1");
  EXPECT_EQ(open->Name(), "3");
  EXPECT_FLOAT_EQ(paid->localPosition.y - open->localPosition.y, 470.0f);
  EXPECT_TRUE(paid->FindChild("Lock")->ActiveSelf());
  EXPECT_FALSE(open->FindChild("Lock")->ActiveSelf());
  EXPECT_EQ(paid->FindChild("Money")->GetComponent<platform::Text>()->text, "20");
  EXPECT_EQ(open->FindChild("Money")->GetComponent<platform::Text>()->text, "40");
  TapItem(1);
  EXPECT_FALSE(Panel()->node()->ActiveSelf());
  SetBalance("PayPal", 1.0f);
  TapItem(3);
  EXPECT_EQ(ToastsShown(kNotYet), 1);
  // Everything archived: not even the template shows.
  for (int index : {1, 3}) {
    CashOutItemKeys keys("PayPal", index);
    keys.SetState(CashOutItemKeys::kRedeemed);
    keys.SetTask("2");
  }
  CloseCashScreen();
  OpenCashScreen();
  EXPECT_FALSE(List()->Child(0)->ActiveSelf());
}

TEST_F(ItemLifecycleTest, TwoItemsCountOnlyTheirOwnAdvertsAndTheShownCountdownStaysItsOwn) {
  StoreAccounts();
  SetBalance("PayPal", 35.0f);
  OpenCashScreen();
  RequestItem(0);  // needs 2 adverts
  WatchAdvert();
  Skip(5);
  RequestItem(1);  // needs 3 adverts, started 5 s later
  const std::string secondTask = Task(1);
  ASSERT_NE(Task(0), secondTask);
  WatchAdvert();
  EXPECT_EQ(Task(0), CashOutItemKeys::kOrderRunning);  // its 2nd advert
  EXPECT_EQ(CashShowADKeys::Count(secondTask), 1);     // only the one since its own start
  EXPECT_EQ(Task(1), secondTask);
  // The panel still shows item 1's own countdown and queue state.
  EXPECT_TRUE(CountDown()->node()->ActiveSelf());
  EXPECT_FALSE(Queue()->node()->ActiveSelf());
  EXPECT_EQ(CountDown()->_stampIndex, "PayPal1");
  backend->Step();
  const auto secondEnd = *Velnora::Util::DateTimeUtil::Parse(secondTask) + std::chrono::hours(12);
  EXPECT_EQ(Shown(CountDown()->_nowTime),
            Velnora::CashOutDates::SpanText(secondEnd - Velnora::CashOutDates::Now()));
  EXPECT_EQ(Velnora::ToolUtil::Tool::GetStringArray("CashShowADKeys"),
            std::vector<std::string>{CashShowADKeys::Tag(secondTask)});
  WatchAdvert();
  WatchAdvert();
  EXPECT_EQ(Task(1), CashOutItemKeys::kOrderRunning);
  EXPECT_EQ(platform::Prefs().GetInt("CurrencyOrderRequestAdCountPayPal0"), 2);
  EXPECT_EQ(platform::Prefs().GetInt("CurrencyOrderRequestAdCountPayPal1"), 0);
}

TEST_F(ItemLifecycleTest, ARefusedRequestLeavesTheItemOpenAndALaterTapTriesAgain) {
  StoreAccounts();
  SetBalance("PayPal", 15.0f);
  OpenCashScreen();
  server->SetFault(redeemserver::FaultMode::Refuse);
  TapItem(0);
  ASSERT_TRUE(RunUntil([&] { return ToastsShown(Velnora::CurrencyConditionView::kRequestFailed) == 1; }));
  EXPECT_EQ(State(0), CashOutItemKeys::kOpen);
  EXPECT_FALSE(CashOutItemKeys("PayPal", 0).HasTask());
  EXPECT_FALSE(platform::Prefs().HasKey("CashShowADKeys"));
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 15.0f);
  EXPECT_TRUE(log->Contains("返现失败"));
  server->SetFault(redeemserver::FaultMode::None);
  RequestItem(0);
  EXPECT_EQ(State(0), CashOutItemKeys::kRequested);
}

TEST_F(ItemLifecycleTest, OpeningTheScreenCountsNoAdvertAndAdvertsCountWithoutItEverOpening) {
  // Item 0 in its order queue with 48 adverts, the screen never opened in this run.
  const CashOutItemKeys keys("PayPal", 0);
  keys.SetState(CashOutItemKeys::kRequested);
  keys.SetTask(CashOutItemKeys::kOrderRunning);
  Velnora::CashOutDates::Write(keys.OrderTime(), Velnora::CashOutDates::Now());
  platform::Prefs().SetInt(keys.OrderAdCount(), 48);
  WatchAdvert();
  EXPECT_EQ(platform::Prefs().GetInt(keys.OrderAdCount()), 49);
  OpenCashScreen();
  CloseCashScreen();
  OpenCashScreen();
  EXPECT_EQ(platform::Prefs().GetInt(keys.OrderAdCount()), 49);
  CloseCashScreen();
  // The 50th advert ends the queue, and the same advert's check pays the item out.
  WatchAdvert();
  EXPECT_EQ(platform::Prefs().GetInt(keys.OrderAdCount()), 50);
  EXPECT_EQ(Task(0), CashOutItemKeys::kPaidOut);
  EXPECT_EQ(State(0), CashOutItemKeys::kRedeemed);
}

TEST_F(ItemLifecycleTest, TheQueueRunsOutAfterThreeDaysAndUnreadableDatesCountAsAbsent) {
  const CashOutItemKeys keys("PayPal", 0);
  keys.SetState(CashOutItemKeys::kRequested);
  keys.SetTask(CashOutItemKeys::kOrderRunning);
  platform::Prefs().SetString(keys.OrderTime(), "not a date");
  platform::Prefs().SetInt(keys.OrderAdCount(), 3);
  StoreAccounts();
  OpenCashScreen();
  TapItem(0);
  // The unreadable start counts as none: the queue starts now and shows 3 days.
  EXPECT_TRUE(log->Contains("not a date"));
  EXPECT_TRUE(Queue()->node()->ActiveSelf());
  EXPECT_EQ(Shown(Queue()->_adText), "3/50");
  backend->Step();
  EXPECT_NE(Shown(Queue()->_orderText).find("within <color=#B2842F>7"), std::string::npos)
      << Shown(Queue()->_orderText);
  Skip(3 * 24 * 3600.0 + 2, 30);
  EXPECT_EQ(State(0), CashOutItemKeys::kOpen);
  EXPECT_FALSE(keys.HasTask());
  EXPECT_FALSE(platform::Prefs().HasKey(keys.OrderAdCount()));
  EXPECT_FALSE(Panel()->node()->ActiveSelf());
}

TEST_F(ItemLifecycleTest, PhoneModeListsEveryRequirementOnItsOwnBarAndStartsNothing) {
  SetBalance("PayPal", 12.0f);
  OpenCashScreen();
  Panel()->node()->SetActive(true);
  Panel()->SetCurrencyMoney1("PayPal", 0);  // $10: active_day 1, show_ad_number 2
  backend->Step();
  platform::Node* bars = Panel()->_progressbar->node()->Parent();
  ASSERT_EQ(bars->ChildCount(), 3u);
  const platform::Node* templ = bars->Child(0);
  for (size_t k = 1; k < 3; ++k)
    EXPECT_FLOAT_EQ(bars->Child(k)->localPosition.y, templ->localPosition.y - 180.0f * static_cast<float>(k));
  EXPECT_TRUE(bars->Child(1)->Find("Type1")->ActiveSelf());  // days active: 1 of 1
  EXPECT_EQ(bars->Child(1)->Find("Value")->GetComponent<platform::Text>()->text, "1/1");
  EXPECT_TRUE(bars->Child(2)->Find("Type2")->ActiveSelf());  // every advert ever: 0 of 2
  EXPECT_EQ(bars->Child(2)->Find("Value")->GetComponent<platform::Text>()->text, "0/2");
  EXPECT_FLOAT_EQ(Panel()->_redeemBtn->localPosition.y, -600.0f);
  EXPECT_FALSE(Panel()->_isOnCilck);
  EXPECT_EQ(State(0), CashOutItemKeys::kOpen);
  EXPECT_EQ(Submissions(), 0);
  // The bars of a later opening replace these.
  Panel()->SetCurrencyMoney1("PayPal", 2);
  backend->Step();
  EXPECT_EQ(bars->ChildCount(), 2u);
}
