/*
 * Checks decimal arithmetic on strings of digits: worked values and edge cases first, then random
 * pairs compared with 128-bit integers. Sums, differences, products and divisions come back as a
 * result that may be absent, which is how invalid text and a zero divisor are reported. A division
 * yields the quotient first and the remainder second. Only a difference can be negative, and it
 * then starts with a minus sign.
 */
#include "rewards/string_operation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using Velnora::ToolUtil::StringOperation;

// The second implementation the digit strings are checked against.
using Wide = unsigned __int128;

// The remainder by 10 gives the last digit first, so each digit goes in at the front: 120 grows as
// "0", "20", "120". Zero is handled separately, since the loop would leave an empty string.
std::string ToText(Wide v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// The type is unsigned, so the smaller value is always taken from the larger and the sign written
// by hand: 5 and 123456 give "-123451". Subtracting the other way round would wrap.
std::string SignedText(Wide a, Wide b) { return a >= b ? ToText(a - b) : "-" + ToText(b - a); }

TEST(StringOperationTest, WorkedValuesOn123456And5) {
  EXPECT_EQ(StringOperation::num1BiggerThanNum2("123456", "5"), 1);
  EXPECT_EQ(StringOperation::Add("123456", "5"), "123461");
  EXPECT_EQ(StringOperation::Sub("123456", "5"), "123451");
  EXPECT_EQ(StringOperation::Sub("5", "123456"), "-123451");
  EXPECT_EQ(StringOperation::Mut("123456", "5"), "617280");
  // 5 x 24691 = 123455, which leaves 1.
  auto division = StringOperation::Des("123456", "5");
  ASSERT_TRUE(division);
  EXPECT_EQ((*division)[0], "24691");
  EXPECT_EQ((*division)[1], "1");
}

TEST(StringOperationTest, EdgeValues) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
    const char* difference;
    const char* product;
    const char* quotient;
    const char* remainder;
  };
  // The rows cover carries that lengthen the number (99 + 99), borrows through zeros (1000 - 1), a
  // zero inside the quotient (1005 / 5 = 201) and a dividend below the divisor (5 / 10 gives 0,
  // remainder 5). A null quotient marks the rows with a zero divisor.
  const Case cases[] = {
      {"0", "0", "0", "0", "0", nullptr, nullptr},
      {"5", "0", "5", "5", "0", nullptr, nullptr},
      {"7", "7", "14", "0", "49", "1", "0"},
      {"5", "10", "15", "-5", "50", "0", "5"},
      {"99", "99", "198", "0", "9801", "1", "0"},
      {"95", "5", "100", "90", "475", "19", "0"},
      {"9", "5", "14", "4", "45", "1", "4"},
      {"1005", "5", "1010", "1000", "5025", "201", "0"},
      {"3", "5", "8", "-2", "15", "0", "3"},
      {"1000", "1", "1001", "999", "1000", "1000", "0"},
      {"999999999", "1", "1000000000", "999999998", "999999999", "999999999", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(StringOperation::Add(c.a, c.b), c.sum);
    EXPECT_EQ(StringOperation::Sub(c.a, c.b), c.difference);
    EXPECT_EQ(StringOperation::Mut(c.a, c.b), c.product);
    auto division = StringOperation::Des(c.a, c.b);
    if (!c.quotient) {
      EXPECT_FALSE(division) << "a zero divisor gives no result";
      continue;
    }
    ASSERT_TRUE(division);
    EXPECT_EQ((*division)[0], c.quotient);
    EXPECT_EQ((*division)[1], c.remainder);
  }
}

TEST(StringOperationTest, ComparisonAndHelpers) {
  EXPECT_EQ(StringOperation::num1BiggerThanNum2("12", "12"), 0);
  EXPECT_EQ(StringOperation::num1BiggerThanNum2("120", "99"), 1);
  EXPECT_EQ(StringOperation::num1BiggerThanNum2("98", "99"), -1);
  // Two digits beat one although 5 is less than 7, so a caller has to strip leading zeros before
  // trusting this comparison.
  EXPECT_EQ(StringOperation::num1BiggerThanNum2("05", "7"), 1) << "length decides first";
  // The shorter number is padded to the length of the longer, in whichever order the two are
  // passed.
  EXPECT_EQ(StringOperation::InitString("7", "1234"), "0007");
  EXPECT_EQ(StringOperation::InitString("1234", "7"), "0007");
  // Nothing is left of a number made up of zeros, so a caller that needs "0" has to put it back.
  // Only leading zeros go; the sign behind them stays.
  EXPECT_EQ(StringOperation::RemoveZero("000"), "");
  EXPECT_EQ(StringOperation::RemoveZero("0-12"), "-12");
}

TEST(StringOperationTest, LeadingZerosDoNotChangeTheValue) {
  // The length rule of the comparison must not reach the result: compared as written, "05" would
  // count as the larger and the sign would be wrong.
  EXPECT_EQ(StringOperation::Sub("05", "7"), "-2");
  EXPECT_EQ(StringOperation::Add("0009", "01"), "10");
  EXPECT_EQ(StringOperation::Mut("007", "0"), "0");
  auto division = StringOperation::Des("0100", "07");
  ASSERT_TRUE(division);
  EXPECT_EQ((*division)[0], "14");
  EXPECT_EQ((*division)[1], "2");
}

TEST(StringOperationTest, NonDigitsAndZeroDivisorGiveNoResult) {
  // A minus sign is refused as input even though Sub can return one, so a negative difference
  // cannot be fed into another operation.
  const char* bad[] = {"", "12a", "-5", "1.5", " 7", "+3"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(StringOperation::Add(text, "5"));
    EXPECT_FALSE(StringOperation::Sub("5", text));
    EXPECT_FALSE(StringOperation::Mut(text, "5"));
    EXPECT_FALSE(StringOperation::Des("5", text));
    EXPECT_FALSE(StringOperation::Des(text, "5"));
  }
  EXPECT_FALSE(StringOperation::Des("123", "0"));
  // Zero is recognised by value, not by spelling, and 0 / 0 has no result either.
  EXPECT_FALSE(StringOperation::Des("0", "000"));
}

// Random pairs of up to 18 digits against 128-bit arithmetic (products of up to 36 digits fit).
TEST(StringOperationTest, RandomPairsAgreeWithWideIntegers) {
  // The fixed seed lets a failing pair be reproduced with the same standard library.
  std::mt19937_64 random(20261224);
  auto draw = [&random]() -> unsigned long long {
    // The length is drawn first so that short numbers come up as often as long ones; drawing
    // straight from the full range would give 18 digits about nine times in ten. One-digit draws
    // also produce the zero divisors handled below.
    const int digits = std::uniform_int_distribution<int>(1, 18)(random);
    unsigned long long limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    return std::uniform_int_distribution<unsigned long long>(0, limit - 1)(random);
  };
  for (int round = 0; round < 2000; ++round) {
    // The operands fit in 64 bits, but a product can approach 10^36, so the arithmetic has to be
    // done in the wide type.
    const Wide a = draw(), b = draw();
    const std::string x = ToText(a), y = ToText(b);
    SCOPED_TRACE(testing::Message() << x << " " << y);
    ASSERT_EQ(StringOperation::Add(x, y), ToText(a + b));
    ASSERT_EQ(StringOperation::Sub(x, y), SignedText(a, b));
    ASSERT_EQ(StringOperation::Mut(x, y), ToText(a * b));
    auto division = StringOperation::Des(x, y);
    if (b == 0) {
      ASSERT_FALSE(division);
      continue;
    }
    ASSERT_TRUE(division);
    ASSERT_EQ((*division)[0], ToText(a / b));
    ASSERT_EQ((*division)[1], ToText(a % b));
  }
}

}  // namespace
