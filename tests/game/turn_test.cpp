// Turns played through the board input on the virtual clock.
#include <gtest/gtest.h>

#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_manager.h"
#include "game/props/hp_control.h"
#include "game/view/touch_event.h"
#include "game_fixture.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"

namespace {

class TurnTest : public GameFixture {
 protected:
  // The quiet board with a vertical pair of `n` above (c, r): tapping (c, r), which shows n - 1, merges
  // three.
  static void PrepareTriple(CellPos tap, int n) {
    SetQuietBoard();
    BoardData::GameData_CubeList[tap.x][tap.y].CUBE_TYPE = n - 1;
    BoardData::GameData_CubeList[tap.x][tap.y + 1].CUBE_TYPE = n;
    BoardData::GameData_CubeList[tap.x][tap.y + 2].CUBE_TYPE = n;
  }
  // The outcome event of the last turn.
  std::string Outcome() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (*it == "FreePP" || *it == "FreeAM" || *it == "MergePP" || *it == "MergeAM" || *it == "SubHp")
        return *it;
    return "GameStart";
  }
};

TEST_F(TurnTest, ATapThatMakesThreeMergesIntoTheTappedCell) {
  StartGame();
  PrepareTriple({2, 0}, 9);
  ClearEvents();
  Tap({2, 0});
  EXPECT_EQ(Number({2, 0}), 9);  // the +1 shows at once
  ASSERT_TRUE(SettleTurn());
  EXPECT_GE(Number({2, 0}), 10);
  EXPECT_GE(Count("AddExp"), 1);
  EXPECT_EQ(Count("UpdateGameView"), 1);
  for (int c = 0; c < 5; ++c) {
    ASSERT_EQ(BoardData::GameData_CubeList[c].size(), 5u);
    for (int r = 0; r < 5; ++r) EXPECT_GE(Number({c, r}), 1);
  }
  EXPECT_EQ(BoardData::_Top, std::max(10, BoardData::_Top));
}

TEST_F(TurnTest, FreshInstallOutcomesFreePPFreeAMGameStartGameStartMergeAM) {
  // Refills are random: find a seed whose five turns each merge exactly one group (no cascade).
  const char* expected[] = {"FreePP", "FreeAM", "GameStart", "GameStart", "MergeAM"};
  bool played = false;
  for (uint64_t seed = 1; seed <= 40 && !played; ++seed) {
    TearDown();
    SetUp();
    StartGame();
    platform::Random::Seed(seed);
    bool clean = true;
    for (int turn = 0; turn < 5 && clean; ++turn) {
      PrepareTriple({1, 0}, 7);
      ClearEvents();
      Tap({1, 0});
      ASSERT_TRUE(SettleTurn());
      if (GameControl::instance->ClearCombo != 1 || GameControl::instance->CallMergePP) {
        clean = false;
        break;
      }
      EXPECT_EQ(Outcome(), expected[turn]) << "turn " << turn << " seed " << seed;
      // Past the combo window, so no bonus turn comes between.
      backend->Advance(3.5);
      ASSERT_TRUE(SettleAll());
    }
    played = clean;
  }
  ASSERT_TRUE(played);
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999CanCallFreePP"), "false");
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999CanCallFreeAM"), "false");
}

TEST_F(TurnTest, GroupOfFourRaisesMergePPOnceTheFirstRewardsAreSpent) {
  PlayerDataInfo::CanCallFreePP = PlayerDataInfo::CanCallFreeAM = false;
  LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreePP, false);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreeAM, false);
  StartGame();
  PrepareTriple({3, 0}, 8);
  BoardData::GameData_CubeList[3][3].CUBE_TYPE = 8;
  ClearEvents();
  Tap({3, 0});
  ASSERT_TRUE(SettleTurn());
  EXPECT_TRUE(GameControl::instance->CallMergePP);
  EXPECT_EQ(Count("MergePP"), 1);
  EXPECT_EQ(Count("MergeAM"), 0);
}

TEST_F(TurnTest, TwoGroupsInOnePassRaiseAddHpAfterThePassAndAtTheEnd) {
  StartGame();
  HPControl::instance->CurrHp = 2;
  PrepareTriple({0, 0}, 7);
  // A second group waiting in column 4: both merge in the tap's first pass.
  for (int r = 2; r < 5; ++r) BoardData::GameData_CubeList[4][r].CUBE_TYPE = 9;
  ClearEvents();
  Tap({0, 0});
  ASSERT_TRUE(SettleTurn());
  EXPECT_GE(GameControl::instance->ClearCombo, 2);
  // Once after every pass from the first on: the first pass, and one more per landed refill.
  EXPECT_EQ(Count("AddHp"), 1 + Count("DownFinish"));
  EXPECT_GE(Count("AddHp"), 2);
  EXPECT_EQ(HPControl::instance->CurrHp, std::min(5, 2 + Count("AddHp")));
  EXPECT_EQ(Count("SubHp"), 0);
}

TEST_F(TurnTest, ATurnWithoutMergesCostsAHitPointInOrder) {
  StartGame();
  SetQuietBoard();
  ClearEvents();
  Tap({0, 0});  // 1 → 2 beside 2 (right) and 3 (above): a pair at most
  ASSERT_TRUE(SettleTurn());
  std::vector<std::string> closing;
  for (const auto& e : events)
    if (e == "SubHp" || e == "CubeClearFinish" || e == "GameStart") closing.push_back(e);
  EXPECT_EQ(closing, (std::vector<std::string>{"SubHp", "CubeClearFinish", "GameStart"}));
  EXPECT_EQ(HPControl::instance->CurrHp, 4);
}

TEST_F(TurnTest, AHammerBlowSparesTheHitPointAndRefillsTheCell) {
  StartGame();
  SetQuietBoard();
  HPControl::instance->CurrHp = 5;
  const int hammers = PlayerDataInfo::HammerCount;
  backend->PressNode(screen.hammerButton);
  ASSERT_TRUE(PlayerDataInfo::isHammer);
  ClearEvents();
  Tap({2, 2});
  EXPECT_FALSE(PlayerDataInfo::isHammer);
  EXPECT_EQ(PlayerDataInfo::HammerCount, hammers - 1);
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999HammerCount"), std::to_string(hammers - 1));
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(Count("Use_Hammer"), 1);
  EXPECT_GE(Count("DownFinish"), 1);
  EXPECT_GE(Number({2, 4}), 1);
  EXPECT_EQ(GameControl::instance->ClearCombo, 0);  // the seeded refill merges nothing
  EXPECT_EQ(HPControl::instance->CurrHp, 5);
  EXPECT_EQ(GameControl::HammerType, 0);
}

TEST_F(TurnTest, ACascadeMergesIntoItsLowestColumnLowestRowCube) {
  StartGame();
  // Tap (2,0): 3 → 4 with 4,4 above merges into (2,0) which becomes 5; the 5s at (1,0) and (0,0)
  // then form a cascade group with it whose origin is (0,0).
  SetBoard({{1, 2, 3, 4, 1}, {3, 4, 1, 2, 3}, {1, 2, 4, 3, 1}, {3, 1, 4, 2, 3}, {5, 5, 3, 2, 1}});
  ClearEvents();
  Tap({2, 0});
  ASSERT_TRUE(SettleTurn());
  EXPECT_GE(GameControl::instance->ClearCombo, 2);
  EXPECT_GE(Number({0, 0}), 6);  // the cascade's target: the lowest column, lowest row
}

TEST_F(TurnTest, ATapOnAMissingRecordGivesTheBoardBack) {
  StartGame();
  BoardData::GameData_CubeList[1][1].CUBE_ROW = 7;  // no record claims (1, 1) any more
  GameControl::instance->AddCube({1, 1}, 0);
  EXPECT_TRUE(TouchEvent::CanClick);
  EXPECT_TRUE(GameControl::instance->IsIdle());
  EXPECT_TRUE(log->Contains("GameControl.AddCube: no cube at (1, 1)"));
}

}  // namespace
