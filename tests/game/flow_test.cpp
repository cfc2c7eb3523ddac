// The game's flow around the board: combo bonus, experience, props, hearts, popups and replay.
#include <gtest/gtest.h>

#include "app/bot/autoplay.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/combo/combo_contronl.h"
#include "game/combo/exp_contronl.h"
#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/flow/event_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/props/hp_control.h"
#include "game/props/prop_contronl.h"
#include "game/ui/ui_view.h"
#include "game/view/touch_event.h"
#include "game_fixture.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "rewards/iphone12_panel.h"

namespace {

using ToolUtil::EventEnum;

// The tests set the static game state by hand, raise events or press buttons, and move time with
// backend->Advance. A check straight after an event or a press sees only its immediate effect;
// animated results need an Advance or a Settle call first.
class FlowTest : public GameFixture {};

TEST_F(FlowTest, ComboBonusOfThreeToFiveRaisesTheLowestCubeThroughATurn) {
  StartGame();
  SetQuietBoard();
  BoardData::GameData_CubeList[2][3].CUBE_TYPE = 9;  // lowest stays a 1 at (0, 0)
  ComboContronl::instance->ExpCount = 3;
  ComboContronl::instance->ComboSwitch = true;
  ClearEvents();
  RaiseEvent(EventEnum::GameStart);
  // Taps are blocked and the combo count is spent as soon as the event is raised, about a second
  // before the cube changes.
  EXPECT_FALSE(TouchEvent::CanClick);
  EXPECT_EQ(ComboContronl::instance->ExpCount, 0);
  backend->Advance(0.9);
  EXPECT_EQ(Number({0, 0}), 1);  // not before the one-second effect
  backend->Advance(0.2);
  EXPECT_EQ(Number({0, 0}), 2);
  EXPECT_EQ(Count("UpdateGameView"), 1);  // a full turn: the feed pops
  ASSERT_TRUE(SettleAll());
}

TEST_F(FlowTest, ComboBonusOfSixOrMoreRemovesTheThreeLowestCubes) {
  StartGame();
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) BoardData::GameData_CubeList[c][r].CUBE_TYPE = 10 + (c + 2 * r) % 4;
  BoardData::GameData_CubeList[3][0].CUBE_TYPE = 2;
  BoardData::GameData_CubeList[1][2].CUBE_TYPE = 2;
  BoardData::GameData_CubeList[4][4].CUBE_TYPE = 3;
  ComboContronl::instance->ExpCount = 6;
  ClearEvents();
  RaiseEvent(EventEnum::GameStart);
  backend->Advance(1.05);
  EXPECT_EQ(Count("UpdateGameView"), 1);
  // Right after the effect: the two lowest emptied directly, the third struck like a hammer blow.
  EXPECT_EQ(Number({3, 0}), 0);
  EXPECT_EQ(Number({1, 2}), 0);
  EXPECT_EQ(Number({4, 4}), 0);
  ASSERT_TRUE(SettleTurn());
  // The seeded refill merges nothing, and the strike, not being the hammer's, costs a hit point.
  EXPECT_EQ(GameControl::instance->ClearCombo, 0);
  EXPECT_EQ(HPControl::instance->CurrHp, 4);
  for (CellPos cell : {CellPos{3, 0}, CellPos{1, 2}, CellPos{4, 4}}) EXPECT_GE(Number(cell), 1);
}

TEST_F(FlowTest, LevelThresholdsAndTheLevelUpInterstitialOnce) {
  // Each level needs 1.2 times the one before: 100, 100 * 1.2 = 120, 120 * 1.2 = 144. The
  // tolerance below absorbs float rounding.
  const float needs[] = {100, 120, 144, 172.8f, 207.36f};
  for (int level = 1; level <= 5; ++level)
    EXPECT_NEAR(ExpContronl::NeedExp(level), needs[level - 1], 1e-3) << level;
  StartGame();
  // Ten times 10 is exactly what level 1 needs, so the level rises with nothing left over.
  for (int i = 0; i < 10; ++i) ExpContronl::instance->AddExp(10);
  backend->Advance(0.5);
  EXPECT_EQ(PlayerDataInfo::Level, 1);  // the bar is still filling
  backend->Advance(1.5);
  EXPECT_EQ(PlayerDataInfo::Level, 2);
  // The store keeps these values as text, and experience keeps its decimal point even when it is
  // zero.
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999Level"), "2");
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999Exp"), "0.0");
  EXPECT_TRUE(ExpContronl::isNeedCallAnyway);
  log->Clear();
  // Both pause points of a turn end ask once; without an advert the close runs at once.
  RaiseEvent(EventEnum::GameStart);
  RaiseEvent(EventEnum::CubeClearFinish);
  // Two events but one request: the flag is cleared by the first, so the second finds nothing to
  // ask for. The log was emptied above, so earlier lines cannot count.
  EXPECT_EQ(log->Count("CallAnyway Level:2"), 1u);
  EXPECT_FALSE(ExpContronl::isNeedCallAnyway);
}

TEST_F(FlowTest, ALevelUpLostWithAFullBarIsGivenAtStart) {
  // Exactly NeedExp(1), saved beside level 1: a level that is due but was not given. Both values
  // must be stored before StartGame, which loads them.
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Exp, 100.0f);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Level, 1);
  StartGame();
  EXPECT_EQ(PlayerDataInfo::Level, 2);
  EXPECT_FLOAT_EQ(PlayerDataInfo::Exp, 0.0f);
}

TEST_F(FlowTest, ThePhoneTasksAndTheLevelConditionFollowThePlayersLevel) {
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Level, 8);
  StartGame();
  EXPECT_EQ(Velnora::Iphone12Panel::TestLevel, 8);
  EXPECT_EQ(platform::Prefs().GetInt("QuorrinLevel"), 8);
  // Exactly the need of level 8; the two seconds after it let the bar fill, because the level
  // rises only then.
  ExpContronl::instance->AddExp(ExpContronl::NeedExp(8));
  backend->Advance(2);
  ASSERT_EQ(PlayerDataInfo::Level, 9);
  EXPECT_EQ(Velnora::Iphone12Panel::TestLevel, 9);
  EXPECT_EQ(platform::Prefs().GetInt("QuorrinLevel"), 9);
}

TEST_F(FlowTest, BuyScreenWith29And30Coins) {
  StartGame();
  // With no hammer left the button opens the buy screen; with one in stock it would arm the hammer
  // instead.
  PlayerDataInfo::HammerCount = 0;
  PlayerDataInfo::Coin = 29;
  backend->PressNode(screen.hammerButton);
  EXPECT_EQ(UIView::UIPopCount, 1);
  EXPECT_FALSE(GameManager::GameStart);
  backend->Advance(0.3);
  backend->PressNode(screen.buyButton);
  // 29 is one coin short of the price: nothing is charged and the screen stays open for another
  // try.
  EXPECT_EQ(PlayerDataInfo::Coin, 29);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 0);
  EXPECT_TRUE(UIView::instance->IsPopupOpen(screen.buyView));
  PlayerDataInfo::Coin = 30;
  backend->PressNode(screen.buyButton);
  backend->PressNode(screen.buyButton);  // a second press while it closes buys nothing
  EXPECT_EQ(PlayerDataInfo::Coin, 0);
  // The payment is already saved at the press, while the screen is still closing.
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999Coin"), "0");
  backend->Advance(0.6);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 1);
  EXPECT_EQ(UIView::instance->text_Coin->text, "0");
  EXPECT_EQ(UIView::UIPopCount, 0);
  EXPECT_TRUE(GameManager::GameStart);
  EXPECT_FALSE(screen.buyView->ActiveSelf());
}

TEST_F(FlowTest, PopupCountFollowsRealVisibilityChanges) {
  StartGame();
  backend->PressNode(screen.pauseButton);
  backend->PressNode(screen.pauseButton);  // the settings screen now covers the button: nothing
  // The second press must not count the same popup twice, or closing it once would leave the count
  // at 1 and the game paused.
  EXPECT_EQ(UIView::UIPopCount, 1);
  RaiseEvent(EventEnum::GameStart);
  EXPECT_FALSE(GameManager::GameStart);  // a popup is open
  backend->Advance(0.3);
  backend->PressNode(screen.setCloseButton);
  backend->PressNode(screen.setCloseButton);
  // The second press on the close button must not take the count below zero.
  EXPECT_EQ(UIView::UIPopCount, 0);
  EXPECT_TRUE(GameManager::GameStart);
  UIView::instance->currBuyStr = "nothing";
  UIView::instance->SetPopup(screen.buyView, true);
  backend->Advance(0.3);
  // Sets the coins and the expected value together. 50 would cover the price of 30, so only the
  // unknown prop name can stop the charge.
  const int coins = PlayerDataInfo::Coin = 50;
  backend->PressNode(screen.buyButton);
  EXPECT_EQ(PlayerDataInfo::Coin, coins);  // an unknown prop charges nothing
}

// The last refill of a merging turn drops nothing but keeps the board busy for 18 frames; a popup
// closed then resumes the game while the board is busy.
class LastRefillTest : public FlowTest {
 protected:
  // Plays a merging turn under the settings screen, with the close button held down, up to the
  // frame of the turn's end.
  void EndAMergingTurnUnderTheSettings() {
    ASSERT_TRUE(SettleAll());
    ComboContronl::instance->StopCombo();
    SetQuietBoard();
    for (int r = 1; r < 3; ++r) BoardData::GameData_CubeList[0][r].CUBE_TYPE = 2;
    Tap({0, 0});
    backend->Advance(0.1);
    backend->PressNode(screen.pauseButton);
    ASSERT_EQ(UIView::UIPopCount, 1);
    backend->Advance(0.4);  // the screen has opened; the turn goes on under it
    closeAt = backend->NodeScreenCentre(screen.setCloseButton);
    backend->DownScreen(closeAt.x, closeAt.y);
    const int ends = Count("CubeClearFinish");
    for (int i = 0; i < 600 && Count("CubeClearFinish") == ends; ++i) backend->Step();
    ASSERT_GT(GameControl::instance->ClearCombo, 0);
  }
  // Lets go of the close button in the next frame, `seconds` after the turn's end.
  void CloseTheSettingsAfter(double seconds) {
    backend->Advance(seconds);
    ASSERT_FALSE(GameControl::instance->IsIdle());  // the last refill is still running
    backend->UpScreen(closeAt.x, closeAt.y);
    backend->Step();
    ASSERT_EQ(UIView::UIPopCount, 0);
  }
  platform::Vec2 closeAt;
};

TEST_F(LastRefillTest, APopupClosedThenLeavesTheBoardTakingTaps) {
  StartGame();
  for (double closedAfter : {0.0, 0.15, 0.29}) {
    SCOPED_TRACE(closedAfter);
    ASSERT_NO_FATAL_FAILURE(EndAMergingTurnUnderTheSettings());
    ASSERT_NO_FATAL_FAILURE(CloseTheSettingsAfter(closedAfter));
    ASSERT_TRUE(SettleAll());  // bonus turns of a long cascade included
    backend->Advance(0.5);     // the settings screen has gone from over the board
    SetQuietBoard();
    const int taps = Count("OnClickNum");
    Tap({2, 2});
    EXPECT_EQ(Count("OnClickNum"), taps + 1);
    ASSERT_TRUE(SettleTurn());
  }
}

TEST_F(LastRefillTest, AComboBonusPutOffByAPopupClosedThenRunsOnceTheBoardRests) {
  StartGame();
  ASSERT_NO_FATAL_FAILURE(EndAMergingTurnUnderTheSettings());
  ComboContronl::instance->ExpCount = 3;  // the turn ended a combo of three under the popup
  const int turns = Count("UpdateGameView");
  ASSERT_NO_FATAL_FAILURE(CloseTheSettingsAfter(0.1));
  backend->Advance(1.5);  // the rest of the refill, then the bonus's one-second effect
  EXPECT_EQ(Count("UpdateGameView"), turns + 1);
  EXPECT_EQ(ComboContronl::instance->ExpCount, 0);
  ASSERT_TRUE(SettleAll());
}

TEST_F(FlowTest, ArmingAPropDisarmsTheOtherAndUsesOnlyOne) {
  StartGame();
  SetQuietBoard();
  backend->PressNode(screen.hammerButton);
  EXPECT_TRUE(PlayerDataInfo::isHammer);
  int shown = 0;
  for (auto& column : PropContronl::HammerList)
    for (auto& marker : column) shown += marker->ActiveSelf() ? 1 : 0;
  // The hammer may strike any cube, so all 5 x 5 markers show.
  EXPECT_EQ(shown, 25);
  backend->PressNode(screen.add2Button);
  EXPECT_FALSE(PlayerDataInfo::isHammer);
  EXPECT_TRUE(PlayerDataInfo::isAdd2);
  // With _Top 4, "+2" only on 1s and 2s: a tap on a 3 spends nothing and disarms.
  ASSERT_EQ(Number({2, 0}), 3);
  Tap({2, 0});
  EXPECT_FALSE(PlayerDataInfo::isAdd2);
  // Neither count was set here, so both still hold what the game started with: arming alone spends
  // nothing, and neither does a tap that is refused.
  EXPECT_EQ(PlayerDataInfo::Add2Count, 2);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 2);
  // The refused tap does not fall back to a plain tap either, which would have made it 4.
  EXPECT_EQ(Number({2, 0}), 3);
}

TEST_F(FlowTest, FiveTurnsWithoutMergesLoseAndReplayKeepsCoins) {
  StartGame();
  PlayerDataInfo::Coin = 12;
  for (int turn = 0; turn < 5; ++turn) {
    ASSERT_TRUE(SettleAll());
    // Laid again before every tap so that the raised cube finds no group. Each of the five turns
    // then costs one hit point, from 5 down to 0.
    SetQuietBoard();
    Tap({0, 0});
    ASSERT_TRUE(SettleTurn());
  }
  EXPECT_EQ(HPControl::instance->CurrHp, 0);
  EXPECT_TRUE(UIView::instance->IsPopupOpen(screen.loseView));
  EXPECT_FALSE(GameManager::GameStart);
  backend->Advance(0.3);
  backend->PressNode(screen.replayButton);
  ASSERT_TRUE(SettleAll());
  EXPECT_EQ(HPControl::instance->CurrHp, 5);
  // A lower bound: replay may not take coins away, but the check allows for some being added.
  EXPECT_GE(PlayerDataInfo::Coin, 12);
  // The ceiling returns to its starting value, so the new board and feed may not carry over the
  // higher numbers of the lost game.
  EXPECT_EQ(BoardData::_Top, 4);
  for (auto& column : BoardData::GameData_CubeList)
    for (auto& record : column) EXPECT_LE(record.CUBE_TYPE, 4);
  ASSERT_EQ(BoardData::BottomDataList.size(), 3u);
  for (auto& record : BoardData::BottomDataList) EXPECT_EQ(record.CUBE_TYPE, 1);
}

TEST_F(FlowTest, ReplayMidTurnLeavesNothingOfTheOldBoard) {
  StartGame();
  SetQuietBoard();
  for (int r = 1; r < 3; ++r) BoardData::GameData_CubeList[0][r].CUBE_TYPE = 2;  // tap (0,0): 1 → 2 merges
  Tap({0, 0});
  backend->Advance(0.45);  // mid-merge: gravity and refill still to come
  // Only events raised from the replay onwards may count below.
  ClearEvents();
  RaiseEvent(EventEnum::Replay);
  // Long enough for the interrupted turn to have finished, so the zero counts show that its
  // remaining steps were dropped and not just late.
  backend->Advance(3.0);
  EXPECT_EQ(Count("DownFinish"), 0);
  EXPECT_EQ(Count("CubeClearFinish"), 0);
  EXPECT_TRUE(GameControl::instance->IsIdle());
  for (auto& column : BoardData::GameData_CubeList) {
    // Five records in each column, none below 1, means that the interrupted merge left no gap and
    // no emptied cell.
    ASSERT_EQ(column.size(), 5u);
    for (auto& record : column) EXPECT_GE(record.CUBE_TYPE, 1);
  }
  EXPECT_TRUE(Ready());
}

TEST_F(FlowTest, RewardsWaitForTheReceiptAndFirstFlagsAreSpentWhenTheModuleIsOff) {
  StartGame();
  SetQuietBoard();
  for (int r = 1; r < 3; ++r) BoardData::GameData_CubeList[0][r].CUBE_TYPE = 2;
  Tap({0, 0});
  ASSERT_TRUE(SettleTurn());
  EXPECT_FALSE(PlayerDataInfo::CanCallFreePP);  // spent although nothing was offered
  EXPECT_TRUE(GameManager::GameStart);

  // Switches the module on, so the same merge as above now ends with a receipt to wait for.
  Velnora::CashOutManger::CashOutBool = true;
  ASSERT_TRUE(SettleAll());
  SetQuietBoard();
  for (int r = 1; r < 3; ++r) BoardData::GameData_CubeList[0][r].CUBE_TYPE = 2;
  Tap({0, 0});
  ASSERT_TRUE(SettleTurn());
  EXPECT_TRUE(Velnora::CashOutInstance::Instance().IsRecvieViewPending());
  // The game stays paused while the receipt is pending; finishing it below is what lets the board
  // settle again.
  EXPECT_FALSE(GameManager::GameStart);
  Velnora::CashOutInstance::Instance().RecvieViewFinish(true);
  EXPECT_FALSE(Velnora::CashOutInstance::Instance().IsRecvieViewPending());
  EXPECT_TRUE(SettleAll());
}

TEST_F(FlowTest, LongAutoplayKeepsTheBoardWhole) {
  Autoplay bot(*backend, 2024);
  ASSERT_TRUE(bot.Start());
  int highest = 0;
  for (int turn = 0; turn < 3000; ++turn) {
    // Emptied before each tap, so the lines printed on a failure belong to that tap alone.
    log->Clear();
    const TapReport tap = bot.PlayTurn();
    ASSERT_FALSE(tap.turns.empty()) << "tap " << turn;
    // One tap can run several turns, since combo bonuses follow it. The last one matches the board
    // as it stands now.
    const TurnReport& r = tap.turns.back();
    if (!tap.settled)
      for (size_t i = 0; i < std::min<size_t>(30, log->Lines().size()); ++i)
        std::cout << log->Lines()[i].text << "\n";
    ASSERT_TRUE(tap.settled && r.ended)
        << "turn " << r.turn << " canClick " << TouchEvent::CanClick << " start " << GameManager::GameStart
        << " idle " << GameControl::instance->IsIdle() << " fall " << GameControl::instance->CanCheckFall
        << " pop " << UIView::UIPopCount << " exp " << ComboContronl::instance->ExpCount << " wait "
        << ComboContronl::instance->waitEffect << " bonus " << ComboContronl::instance->BonusRunning()
        << " outcome " << r.outcome << " cell " << r.cell.ToString() << " decEmpty "
        << GameControl::instance->DecEmpty;
    highest = std::max(highest, r.highest);
    for (int c = 0; c < 5; ++c) {
      // Records and picture nodes are two parallel lists. Index, stored column and row, and the
      // node's position must all name the same cell, or a tap would act on a different cube from
      // the one shown.
      auto& records = BoardData::GameData_CubeList[c];
      auto& objects = BoardData::MainGameGoList[c];
      ASSERT_EQ(records.size(), 5u) << "turn " << r.turn;
      ASSERT_EQ(objects.size(), 5u) << "turn " << r.turn;
      for (int row = 0; row < 5; ++row) {
        ASSERT_EQ(records[row].CUBE_COL, c);
        ASSERT_EQ(records[row].CUBE_ROW, row);
        ASSERT_GE(records[row].CUBE_TYPE, 1);
        platform::Node* object = objects[row].Get();
        ASSERT_NE(object, nullptr);
        ASSERT_NEAR(object->localPosition.x, c, 1e-4);
        ASSERT_NEAR(object->localPosition.y, row, 1e-4);
      }
    }
  }
  RecordProperty("highest", highest);
  std::cout << "highest number reached: " << highest << "\n";
  // New boards hold at most 4, so reaching 6 shows that the bot's taps and merges really raised
  // numbers.
  EXPECT_GE(highest, 6);
}

}  // namespace
