/*
 * Checks the board rules directly on the static lists of BoardData, without playing a turn. The
 * fixture lays a fixed board on which no two neighbours are equal. A test then plants its own
 * numbers with Set, or seeds platform::Random and lets CreateBoard replace the board, so that a
 * failure can be repeated from its seed. The lists are static and outlive a test, which is why the
 * fixture resets them before each one.
 */
#include "game/board/board_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/board/board_data.h"
#include "platform/core/random.h"
#include "support/test_env.h"

namespace {

class BoardRulesTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    BoardData::_Top = BoardData::kStartTop;
    BoardData::ResetBoardLists();
    // A step right adds 1 and a step up adds 2 before the % 4, so neighbours always differ: row 0
    // reads 1 2 3 4 1 and row 1 reads 3 4 1 2 3. Records are pushed in row order, which keeps a
    // record's index equal to its row, as Set and Largest need.
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) BoardData::GameData_CubeList[c].push_back({(c + 2 * r) % 4 + 1, c, r});
    BoardData::ResetFeedLists();
    for (int i = 0; i < 3; ++i) BoardData::BottomDataList.push_back({1, i, 0});
  }
  static void Set(CellPos p, int n) { BoardData::GameData_CubeList[p.x][p.y].CUBE_TYPE = n; }
  // Searches from every cell for that cell's own number: 1 means no equal neighbours, 3 a group
  // that could merge before the first tap.
  static int Largest() {
    int largest = 0;
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r)
        largest = std::max(
            largest, BoardRules::SearchGroup({c, r}, BoardData::GameData_CubeList[c][r].CUBE_TYPE).Count());
    return largest;
  }
};

TEST_F(BoardRulesTest, FreshBoardsHoldNoGroupOfThreeAndOnlyOneToFour) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    platform::Random::Seed(seed);
    BoardRules::CreateBoard();
    for (const auto& column : BoardData::GameData_CubeList) {
      ASSERT_EQ(column.size(), 5u);
      for (const auto& record : column) {
        ASSERT_GE(record.CUBE_TYPE, 1);
        ASSERT_LE(record.CUBE_TYPE, 4);
      }
    }
    ASSERT_LE(Largest(), 2) << "seed " << seed;
  }
}

TEST_F(BoardRulesTest, GroupSearchIsDepthFirstFromTheOriginAndNeverComparesIt) {
  // An L of 2s: (1,1) (1,2) (2,2) (2,3) and (0,1).
  for (CellPos p : {CellPos{0, 1}, CellPos{1, 1}, CellPos{1, 2}, CellPos{2, 2}, CellPos{2, 3}}) Set(p, 9);
  // The fixture's board holds only 1 to 4, so nothing but the five planted cells can match 9.
  CubeGroup group = BoardRules::SearchGroup({1, 1}, 9);
  ASSERT_EQ(group.Count(), 5);
  // origin, then left first, then (as the search goes on) up through (1,2), right to (2,2), up to (2,3)
  const CellPos expected[] = {{1, 1}, {0, 1}, {1, 2}, {2, 2}, {2, 3}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group[i], expected[i]) << i;
  // The origin joins whatever its number: the hint searches with number + 1.
  Set({3, 3}, 1);
  EXPECT_EQ(BoardRules::SearchGroup({3, 3}, 9).Count(), 6);  // itself and the five 9s beside it
}

TEST_F(BoardRulesTest, FindMinItemTakesTheLowestRowThenTheLeftmost) {
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) Set({c, r}, 5);
  Set({3, 2}, 2);
  Set({1, 2}, 2);
  Set({4, 1}, 2);
  // The row decides before the column: (4,1) wins although (1,2) lies further left.
  EXPECT_EQ(BoardRules::FindMinItem(), (CellPos{4, 1}));
  auto three = BoardRules::FindMinItem3();
  EXPECT_EQ(three[0], (CellPos{4, 1}));
  EXPECT_EQ(three[1], (CellPos{1, 2}));
  EXPECT_EQ(three[2], (CellPos{3, 2}));
  // Nothing present: (0, 0).
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) Set({c, r}, 0);
  EXPECT_EQ(BoardRules::FindMinItem(), (CellPos{0, 0}));
}

TEST_F(BoardRulesTest, TheHintAlwaysPointsAtACellWhosePlusOneMakesAGroup) {
  int found = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    platform::Random::Seed(seed);
    BoardRules::CreateBoard();
    CellPos hint = BoardRules::FindTips();
    // The search does not compare its origin, so asking for number + 1 gives the group that
    // raising the cell would form. At most 2 from every cell proves that no hint was missed.
    if (hint == kNoTips) {
      for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
          ASSERT_LE(BoardRules::SearchGroup({c, r}, BoardData::GameData_CubeList[c][r].CUBE_TYPE + 1).Count(),
                    2);
      continue;
    }
    ++found;
    auto& record = BoardData::GameData_CubeList[hint.x][hint.y];
    record.CUBE_TYPE += 1;
    EXPECT_GE(BoardRules::SearchGroup(hint, record.CUBE_TYPE).Count(), 3) << "seed " << seed;
  }
  // Keeps the test from passing mainly through the branch without a hint.
  EXPECT_GT(found, 300);
}

TEST_F(BoardRulesTest, NewNumbersFollowTheirNeighbours) {
  BoardData::_Top = 6;
  // A refill at (2,4) next to 3 (left), 5 (right), 1 (below).
  Set({1, 4}, 3);
  Set({3, 4}, 5);
  Set({2, 3}, 1);
  // Leaves column 2 with rows 0 to 3, so the cell asked about has no record yet, as in a refill.
  BoardData::GameData_CubeList[2].pop_back();
  const std::set<int> allowed = {2, 5, 4, 3, 6, 1};  // 3: 2,5,4,3  5: 4,5(6 is not < 6)  1: 3,2,1
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    int n = BoardRules::GetDownType({2, 4}, GameMode::Link);
    EXPECT_TRUE(allowed.count(n)) << n;
    seen.insert(n);
  }
  EXPECT_EQ(seen.count(6), 0u);
  // Five different numbers out of the six allowed, with 6 ruled out above, means that each of 1 to
  // 5 came up.
  EXPECT_EQ(seen.size(), 5u);
  // No neighbour at all: any number from 1 to the ceiling, never out of range.
  for (auto& column : BoardData::GameData_CubeList) column.clear();
  for (int i = 0; i < 200; ++i) {
    int n = BoardRules::GetDownType({0, 0}, GameMode::Link);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
  }
}

TEST_F(BoardRulesTest, ModifierCodes) {
  const int amounts[] = {0, 1, 2, 3, -1, -2, -3, 0};
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(BoardRules::ModifierAmount(code), amounts[code]);
  EXPECT_STREQ(BoardRules::ModifierLabel(4), "-1");
  EXPECT_STREQ(BoardRules::ModifierLabel(9), "");
  EXPECT_EQ(BoardRules::GetLastBottomData(), &BoardData::BottomDataList[2]);
  // Slots 0 and 2 of two records: none is the last slot.
  BoardData::BottomDataList.erase(BoardData::BottomDataList.begin() + 1);
  // The slot number decides, not the place in the list: the record now at the end still carries
  // slot 2.
  EXPECT_EQ(BoardRules::GetLastBottomData(), nullptr);
}

}  // namespace
