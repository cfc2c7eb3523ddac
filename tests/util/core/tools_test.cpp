/*
 * Checks time conversion, random helpers and string arrays that are stored as one joined
 * preference value. Random results are judged by properties and counts, not by a fixed sequence.
 * The string array steps depend on their order, since later ones read what earlier ones left in
 * the preference store.
 */
#include <algorithm>
#include <array>
#include <map>

#include "platform/store/preference_store.h"
#include "support/test_env.h"
#include "util/date_time_util.h"
#include "util/random_x.h"
#include "util/tool.h"

namespace {

using Velnora::ToolUtil::Tool;
using Velnora::Util::DateTimeUtil;

class ToolsTest : public testsupport::QuietTest {};

TEST_F(ToolsTest, TimeStampLengthDecidesSecondsOrMilliseconds) {
  // The same moment, 2021-01-01 00:00:00 UTC, once with 10 digits and once with 13.
  auto fromSeconds = DateTimeUtil::GetTime(1609459200);
  auto fromMillis = DateTimeUtil::GetTime(1609459200000);
  EXPECT_EQ(fromSeconds, fromMillis);
  EXPECT_EQ(DateTimeUtil::DateTimeToTimeStamp(fromSeconds), 1609459200);
  EXPECT_EQ(DateTimeUtil::DateTimeToLongTimeStamp(fromSeconds), 1609459200000);
  // 10 digits are seconds even when they would make sense as milliseconds.
  EXPECT_EQ(DateTimeUtil::DateTimeToTimeStamp(DateTimeUtil::GetTime(9999999999)), 9999999999);
  // 11 digits are taken as milliseconds: 10000000000 / 1000 = 10000000 seconds.
  EXPECT_EQ(DateTimeUtil::DateTimeToTimeStamp(DateTimeUtil::GetTime(10000000000)), 10000000);
  // The fraction of a second is dropped.
  EXPECT_EQ(DateTimeUtil::DateTimeToTimeStamp(DateTimeUtil::LongTimeStampToDateTime(1999)), 1);
}

TEST_F(ToolsTest, StoredTimeTextRoundTrips) {
  auto t = DateTimeUtil::TimeStampToDateTime(1700000000);
  std::string text = DateTimeUtil::Format(t);
  ASSERT_EQ(text.size(), 19u);
  EXPECT_EQ(DateTimeUtil::Parse(text), t);
  // Parsing is strict: month 13, a missing time of day or one trailing letter gives no value, not
  // a partly read time.
  for (const char* bad : {"", "2024-13-01 00:00:00", "2024-01-01", "2024-01-01 00:00:00x", "garbage"})
    EXPECT_FALSE(DateTimeUtil::Parse(bad).has_value()) << bad;
  // Years a damaged store may hold, beyond the range of a nanosecond clock: read and written back
  // as they stand.
  for (const char* far : {"3024-03-01 00:00:00", "9999-12-31 23:59:59"}) {
    // A signed 64-bit count of nanoseconds since 1970 ends in 2262, so both of these years would
    // overflow it.
    auto when = DateTimeUtil::Parse(far);
    ASSERT_TRUE(when.has_value()) << far;
    EXPECT_EQ(DateTimeUtil::Format(*when), far);
  }
}

TEST_F(ToolsTest, RandomTheNumIsAPermutation) {
  EXPECT_TRUE(Tool::RandomTheNum(0).empty());
  EXPECT_EQ(Tool::RandomTheNum(1), std::vector<int>{0});
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 2400; ++i) {
    auto order = Tool::RandomTheNum(4);
    // A copy is sorted to show that 0 to 3 occur once each; the original order is kept for
    // counting.
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    ++seen[order];
  }
  EXPECT_EQ(seen.size(), 24u);  // every order shows up
  // 2400 draws over 4! = 24 orders give about 100 each, with a standard deviation near 10. A limit
  // of 40 is so far below that a fair shuffle practically never fails.
  for (auto& [order, count] : seen) EXPECT_GT(count, 40) << "order far too rare";
}

TEST_F(ToolsTest, NextDoubleStaysInRangeAndVaries) {
  double first = Velnora::RandomX::NextDouble();
  double second = Velnora::RandomX::NextDouble();
  EXPECT_NE(first, second);
  for (int i = 0; i < 1000; ++i) {
    double value = Velnora::RandomX::NextDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
}

TEST_F(ToolsTest, StringArraysKeepEmptyPiecesAndDefaults) {
  EXPECT_TRUE(Tool::GetStringArray("CashShowADKeys").empty());
  // A missing key gives no pieces by default, or the default text repeated as often as asked.
  EXPECT_EQ(Tool::GetStringArray("CashShowADKeys", "0", 3), (std::vector<std::string>{"0", "0", "0"}));
  platform::Prefs().SetString("CashShowADKeys", "keep");
  // An empty array is refused, and the stored text stays as it was.
  EXPECT_FALSE(Tool::SetStringArray("CashShowADKeys", {}));
  EXPECT_EQ(platform::Prefs().GetString("CashShowADKeys"), "keep");
  EXPECT_TRUE(Tool::SetStringArray("CashShowADKeys", {"1", "", "3"}));
  // The default separator is a line feed, so the empty middle piece shows as two in a row.
  EXPECT_EQ(platform::Prefs().GetString("CashShowADKeys"), "1\n\n3");
  EXPECT_EQ(Tool::GetStringArray("CashShowADKeys"), (std::vector<std::string>{"1", "", "3"}));
  EXPECT_TRUE(Tool::SetStringArray("k", ",", {"a", "b"}));
  EXPECT_EQ(Tool::GetStringArray("k", ","), (std::vector<std::string>{"a", "b"}));
  platform::Prefs().SetString("empty", "");
  // A stored empty text is one empty piece, unlike a missing key, which gives none.
  EXPECT_EQ(Tool::GetStringArray("empty"), std::vector<std::string>{""});
}

}  // namespace
