// The cash-out manager: the module switch, the receipt routing, the daily sign-in opening, the form
// counter and the module's clock.
#include "cashout/cash_out_manger.h"

#include <chrono>
#include <thread>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_form_count.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_scene_fixture.h"
#include "cashout/server_clock.h"
#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"
#include "util/message_center.h"

using JexNS::JexStatus;
using Velnora::CashOutInfo;
using Velnora::CashOutInstance;
using Velnora::CashOutManger;
using Velnora::ToolUtil::MessageCenter;
using Velnora::ToolUtil::MessageEntity;

namespace {

// Ends a receipt by message, as a screen does, so the manager's guard is involved as well as the
// one in CashOutInstance. A true `credited` leads to the success action, false to the no-ad
// action.
void Finish(bool credited) {
  MessageCenter::DispatchMessage(CashOutInfo::RecvieViewFinish, MessageEntity(std::nullopt, credited));
}

// Sends the request without going through CashOutInstance::OpenRecvieView, so no actions are
// stored and nothing is pending there.
void FlyingCashReceipt() {
  MessageCenter::DispatchMessage(
      CashOutInfo::OpenRecvieView,
      MessageEntity(std::nullopt, std::string("PayPal"), std::string("FlyPP"), false));
}

}  // namespace

class CashOutMangerTest : public CashOutSceneTest {};

TEST_F(CashOutMangerTest, ModuleSwitchFollowsEachStatus) {
  struct Case {
    JexStatus status;
    bool on;
  };
  const Case cases[] = {{JexStatus::NOT_INIT, false},
                        {JexStatus::INITING, false},
                        {JexStatus::JEX_OPEN, true},
                        {JexStatus::JEX_CLOSE, false}};
  BuildManager(JexStatus::JEX_OPEN);
  // One manager goes through all four statuses. Setting a status does nothing by itself; the
  // OpenCashOutView message makes the manager read it again. The closing rounds also prove that
  // screens which were open get hidden.
  for (const Case& c : cases) {
    SetStatus(c.status);
    Send(CashOutInfo::OpenCashOutView);
    SCOPED_TRACE(static_cast<int>(c.status));
    EXPECT_EQ(CashOutManger::CashOutBool, c.on);
    for (platform::Node* screen : {cashOutView, phoneView, onlineView, flyView})
      EXPECT_EQ(screen->ActiveSelf(), c.on);
    // Screens and receipts only while the module is on.
    paypalView->SetActive(false);
    amazonView->SetActive(false);
    Send(CashOutInfo::OpenPaypalView);
    Send(CashOutInfo::OpenAmazonView);
    EXPECT_EQ(paypalView->ActiveSelf(), c.on);
    EXPECT_EQ(amazonView->ActiveSelf(), c.on);
    FlyingCashReceipt();
    EXPECT_EQ(receiptView->ActiveSelf(), c.on);
    // Releases the receipt guard, which is taken only in the round where the receipt could show.
    if (c.on) Finish(false);
    // The receipt screen is a bare node that does not hide itself, so the next round would
    // otherwise find it still active.
    receiptView->SetActive(false);
  }
}

TEST_F(CashOutMangerTest, AtWakeTheModuleIsSwitchedOnFromTheStatus) {
  // No message is sent after this, so what the test sees was done by the manager as it woke.
  BuildManager(JexStatus::JEX_OPEN);
  EXPECT_TRUE(CashOutManger::CashOutBool);
  EXPECT_TRUE(cashOutView->ActiveSelf());
  EXPECT_EQ(platform::Prefs().GetInt("CashOutPaypalView"), 1);
  EXPECT_EQ(CashOutInstance::Instance().CashOutMrg(), manager);
}

TEST_F(CashOutMangerTest, TwoReceiptsInARowEachFinishOnce) {
  BuildManager();
  auto& state = CashOutInstance::Instance();
  int firstDone = 0, secondDone = 0, secondNoAd = 0;
  state.OpenRecvieView("PayPal", "FreePP", [&] { ++firstDone; });
  EXPECT_TRUE(receiptView->ActiveSelf());
  EXPECT_EQ(CashOutManger::CurrencyType, "PayPal");
  EXPECT_EQ(CashOutManger::CurrencyState, "FreePP");
  receiptView->SetActive(false);  // the receipt screen hides itself, then reports
  Finish(true);
  // The success action must have been dropped by the first finish, or the count below would be 2.
  Finish(true);  // a second finish of the same receipt is ignored
  EXPECT_EQ(firstDone, 1);
  EXPECT_FALSE(state.IsRecvieViewPending());

  state.OpenRecvieView(
      "Amazon", "FreeAM", [&] { ++secondDone; }, [&] { ++secondNoAd; });
  EXPECT_TRUE(receiptView->ActiveSelf());
  EXPECT_EQ(CashOutManger::CurrencyState, "FreeAM");
  Finish(false);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 0);
  // An uncredited finish runs the no-ad action of the second receipt and touches neither success
  // action.
  EXPECT_EQ(secondNoAd, 1);
  // The manager keeps a guard of its own besides the pending flag in CashOutInstance; both must be
  // free after a finish.
  EXPECT_FALSE(manager->IsRecvieView());
}

TEST_F(CashOutMangerTest, AReceiptThatCannotShowAnswersItsCallerAndFinishesAreNeverLost) {
  BuildManager();
  auto& state = CashOutInstance::Instance();
  // The flying cash shows a receipt of its own; the game's request meanwhile is answered at once.
  FlyingCashReceipt();
  int done = 0, noAd = 0;
  state.OpenRecvieView(
      "PayPal", "MergePP", [&] { ++done; }, [&] { ++noAd; });
  // The no-ad action has already run when OpenRecvieView returns, so a caller is not left waiting
  // for a finish that belongs to another receipt.
  EXPECT_EQ(noAd, 1);
  EXPECT_FALSE(state.IsRecvieViewPending());
  // The flying cash's finish runs nothing of the game's.
  Finish(true);
  // This finish frees the manager's guard, without which the next request would be refused as
  // well.
  EXPECT_EQ(done, 0);

  // The module switches off while a receipt shows: its finish still clears every guard.
  state.OpenRecvieView("PayPal", "FreePP", [&] { ++done; });
  SetStatus(JexStatus::JEX_CLOSE);
  Send(CashOutInfo::OpenCashOutView);
  // The request was accepted while the module was on, so its success action still runs after the
  // switch-off and `done` goes from 0 to 1.
  Finish(true);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(state.IsRecvieViewPending());
  EXPECT_FALSE(manager->IsRecvieView());
  SetStatus(JexStatus::JEX_OPEN);
  Send(CashOutInfo::OpenCashOutView);
  // A guard left set by the finish during the switch-off would show here as a refused request.
  state.OpenRecvieView("PayPal", "FreePP", [&] { ++done; });
  EXPECT_TRUE(state.IsRecvieViewPending());
  EXPECT_TRUE(manager->IsRecvieView());
}

TEST_F(CashOutMangerTest, WithoutAReceiptScreenTheRequestIsAnsweredAtOnce) {
  BuildManager();
  // Taken away after the manager woke, so the request itself has to notice that there is no
  // screen.
  manager->_RecvieView = nullptr;
  auto& state = CashOutInstance::Instance();
  int done = 0, noAd = 0;
  state.OpenRecvieView(
      "PayPal", "FreePP", [&] { ++done; }, [&] { ++noAd; });
  // The caller gets the same answer as when another receipt is in the way: the no-ad action, at
  // once, with both guards free afterwards.
  EXPECT_EQ(noAd, 1);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(state.IsRecvieViewPending());
  EXPECT_FALSE(manager->IsRecvieView());
}

TEST_F(CashOutMangerTest, SignInOpensByItselfOncePerCalendarDay) {
  // Starts switched off so that waking does not open the sign-in before the server time below is
  // in place.
  BuildManager(JexStatus::JEX_CLOSE);
  manager->OnServerTime(Utc("2026-03-01 23:59:50"));
  SetStatus(JexStatus::JEX_OPEN);
  Send(CashOutInfo::OpenCashOutView);
  EXPECT_TRUE(signView->ActiveSelf());  // the first day ever
  // Date and time are stored together, though only the day decides: a second later than this is
  // still the same day.
  EXPECT_EQ(platform::Prefs().GetString("CashOutSignViewDay"), "2026-03-01 23:59:50");
  signView->SetActive(false);
  // Moves the clock to 23:59:59. One more second starts a new day, so the sign-in opens again ten
  // seconds after the first time; what counts is the calendar day, not 24 hours.
  backend->Advance(9.0);
  Send(CashOutInfo::OpenCashOutView);
  EXPECT_FALSE(signView->ActiveSelf());  // same day
  backend->Advance(1.0);                 // 00:00:00 of the next day
  Send(CashOutInfo::OpenCashOutView);
  EXPECT_TRUE(signView->ActiveSelf());
  EXPECT_EQ(platform::Prefs().GetString("CashOutSignViewDay"), "2026-03-02 00:00:00");
  signView->SetActive(false);
  Send(CashOutInfo::OpenCashOutView);
  EXPECT_FALSE(signView->ActiveSelf());
  // A hand-edited day that is not a date counts as never shown.
  platform::Prefs().SetString("CashOutSignViewDay", "yesterday");
  // The unreadable day is logged and the sign-in opens, although it was already shown on this day.
  Send(CashOutInfo::OpenCashOutView);
  EXPECT_TRUE(signView->ActiveSelf());
  EXPECT_TRUE(log->Contains("not a date"));
}

TEST_F(CashOutMangerTest, FormCounterCountsFormsByIdentity) {
  BuildManager();
  platform::Node* formA = platform::Node::Create("FormA", root);
  formA->SetActive(false);
  formA->AddComponent<Velnora::CashOutFormCount>();
  platform::Node* formB = platform::Node::Create("FormB", root);
  formB->SetActive(false);
  // Kept so that the test can send reports in this form's name without changing its node.
  const int64_t idB = formB->AddComponent<Velnora::CashOutFormCount>()->FormId();
  // Drops whatever building the scene has sent, so the exact list below holds just the forms'
  // events.
  gameEvents.clear();

  // Turning the node on is enough: the component reports its form as open by itself.
  formA->SetActive(true);
  formB->SetActive(true);
  // The same form reported open again counts once.
  MessageCenter::DispatchMessage(CashOutInfo::CashOutFormCount, MessageEntity(std::nullopt, true, idB));
  EXPECT_EQ(CashOutManger::FormCount, 2);
  formA->SetActive(false);
  EXPECT_EQ(CashOutManger::FormCount, 1);
  // Two openings, one repeated report and one close that leaves a form open bring three pauses and
  // no start. The game resumes when the count reaches 0.
  EXPECT_EQ(gameEvents, (std::vector<std::string>{"GamePause", "GamePause", "GamePause"}));
  formB->SetActive(false);
  EXPECT_EQ(CashOutManger::FormCount, 0);
  EXPECT_EQ(gameEvents.back(), "GameStart");
  // Closing a closed form, or a close without a form, never goes below zero.
  const size_t seen = gameEvents.size();
  MessageCenter::DispatchMessage(CashOutInfo::CashOutFormCount, MessageEntity(std::nullopt, false, idB));
  MessageCenter::DispatchMessage(CashOutInfo::CashOutFormCount, MessageEntity(std::nullopt, false));
  EXPECT_EQ(CashOutManger::FormCount, 0);
  // Ignored closes send no event either, so the game is not started a second time.
  EXPECT_EQ(gameEvents.size(), seen);
  // A destroyed open form closes.
  formA->SetActive(true);
  // The node is destroyed while still active, so the count must drop without a SetActive(false)
  // beforehand.
  platform::Node::DestroyImmediate(formA);
  EXPECT_EQ(CashOutManger::FormCount, 0);
}

TEST_F(CashOutMangerTest, ClockFollowsTheDeviceUntilTheServerTimeThenTicksThroughThePause) {
  BuildManager();
  const auto device = Velnora::Util::DateTimeUtil::Now();
  // Before the server answers, the timestamp is 0 while the date falls back on the device clock.
  // The five seconds allow for the time between the two readings.
  EXPECT_EQ(manager->getTimestampNetwork(), 0);
  EXPECT_LT(std::chrono::abs(manager->getDataTimeNetwork() - device), std::chrono::seconds(5));
  const int64_t start = Utc("2026-05-10 08:00:00");
  manager->OnServerTime(start);
  EXPECT_EQ(manager->getTimestampNetwork(), start);
  platform::Engine::Instance().SetTimeScale(0);  // the game's pause does not stop it
  // The clock counts whole seconds, so 2.5 s of frames move it on by 2.
  backend->Advance(2.5);
  EXPECT_EQ(manager->getTimestampNetwork(), start + 2);
  EXPECT_EQ(Velnora::CashOutDates::NowText(), "2026-05-10 08:00:02");
  // Had this answer been taken, the next reading would be about 1000 s ahead.
  manager->OnServerTime(start + 1000);  // later answers change nothing
  EXPECT_EQ(manager->getTimestampNetwork(), start + 2);
  // The time scale belongs to the shared engine, so it is put back to normal.
  platform::Engine::Instance().SetTimeScale(1);
}

// Uses real time and a real thread, so it needs neither the scene fixture nor a backend to
// advance.
TEST(ServerClockThread, AdvancesOnItsOwnThreadWithoutFrames) {
  Velnora::ServerClock::SetTicker(Velnora::ServerClock::Ticker::OwnThread);
  {
    Velnora::ServerClock clock;
    clock.Start(5'000);
    EXPECT_EQ(clock.NowMilliseconds(), 5'000);
    // The loop ends at the first tick. The ten seconds are an upper limit that turns a thread
    // which does not tick into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clock.NowMilliseconds() == 5'000 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Whole seconds after the fetched time.
    EXPECT_GT(clock.NowMilliseconds(), 5'000);
    // Starting from 5000 ms, steps of a full second keep the remainder at 0; a clock passing on
    // elapsed milliseconds would fail here.
    EXPECT_EQ(clock.NowMilliseconds() % 1'000, 0);
  }  // joins its thread
  // The ticker choice is static and outlives the clock above, so it is set back for tests that
  // move time through the backend.
  Velnora::ServerClock::SetTicker(Velnora::ServerClock::Ticker::VirtualClock);
}
