// The cash, coin and pop rules that decide a reward.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "redeem/config_parser.h"
#include "redeem/cost_total_cash_rule.h"
#include "redeem/jex_clock.h"
#include "redeem/jex_config.h"
#include "redeem/jex_pop_manager.h"
#include "redeem/jex_store.h"
#include "redeem/redeem_test_data.h"
#include "support/test_env.h"

using namespace JexNS;

namespace {

// Each entry reads as balance threshold, smallest amount, largest amount.
const std::string kTiers = R"({"param":"0,0.1,0.5"},{"param":"5,0.05,0.1"},{"param":"10,0.01,0.02"})";

JexPopManager Rules(const std::string& popRules, const std::string& cashRule = "cost_total",
                    const std::string& tiers = kTiers, bool isFloat = true) {
  auto config = JexConfig::Parse(redeemtest::OneCurrencyDoc("PayPal", isFloat, cashRule, tiers, popRules));
  // ASSERT cannot be used in a function that returns a value, so after a failed parse the helper
  // goes on with a default configuration.
  EXPECT_TRUE(config);
  return JexPopManager(config.value_or(JexConfig{}));
}

}  // namespace

// Takes out the clock source after each test, because the cooldown test installs one that refers
// to its own local variable.
class RulesTest : public testsupport::QuietTest {
 protected:
  void TearDown() override {
    JexClock::SetSource(nullptr);
    QuietTest::TearDown();
  }
};

// The tier is the last one whose threshold is not above the balance: 7.3 falls in the tier from 5,
// and 5.0 itself already belongs there while 4.99 does not. A negative balance still gets the
// first tier, and the largest float and infinity get the last.
TEST_F(RulesTest, TierFollowsTheBalance) {
  CashRule rule{"cost_total", {"0,0.1,0.5", "5,0.05,0.1", "10,0.01,0.02"}};
  CostTotalCashRule cash("PayPal", rule);
  struct Case {
    float balance, min, max;
  } cases[] = {{7.3f, 0.05f, 0.1f},
               {4.99f, 0.1f, 0.5f},
               {100.0f, 0.01f, 0.02f},
               {-3.0f, 0.1f, 0.5f},
               {5.0f, 0.05f, 0.1f},
               {std::numeric_limits<float>::max(), 0.01f, 0.02f},
               {std::numeric_limits<float>::infinity(), 0.01f, 0.02f}};
  for (const auto& c : cases) {
    JexStore::SetFloat("cash_amount_PayPal", c.balance);
    auto limit = cash.GetNextValueLimit();
    ASSERT_TRUE(limit) << c.balance;
    EXPECT_EQ(limit->cashRuleManagerType, CashRuleManagerType::CostTotalCashRule);
    EXPECT_FLOAT_EQ(limit->minLimit, c.min) << c.balance;
    EXPECT_FLOAT_EQ(limit->maxLimit, c.max) << c.balance;
  }
}

TEST_F(RulesTest, BadTierEntriesAreSkipped) {
  // Three numbers are needed: the first entry has two, the second starts with a letter, the third
  // is empty. The last is kept with its fourth number ignored, so randMax is 0.4.
  CostTotalCashRule cash("PayPal", CashRule{"cost_total", {"1,2", "x,1,2", "", "3,0.2,0.4,9"}});
  ASSERT_EQ(cash.Params().size(), 1u);
  EXPECT_FLOAT_EQ(cash.Params()[0].randMax, 0.4f);
  EXPECT_TRUE(log->Contains("parse the cash rule with exception:"));
}

TEST_F(RulesTest, NonFiniteTiersAreSkippedAndTheDocumentStaysUsable) {
  const std::string tiers = R"({"param":"0,inf,2"},{"param":"0,0.1,0.5"},{"param":"5,NaN,1"},)"
                            R"({"param":"1e39,1,2"},{"param":"-Infinity,1,2"})";
  auto config = JexConfig::Parse(redeemtest::OneCurrencyDoc(
      "PayPal", true, "cost_total", tiers, redeemtest::PopRuleJson("E", "event_with_rate", "100")));
  ASSERT_TRUE(config);
  JexPopManager rules(*config);
  for (const char* tier : {"0,inf,2", "5,NaN,1", "1e39,1,2", "-Infinity,1,2"})
    EXPECT_TRUE(log->Contains(std::string("parse the cash rule with exception:not a finite number ") + tier))
        << tier;
  platform::Random::Seed(7);
  // A balance of 7 would land in the tier from 5 if that entry had been kept; with it skipped, the
  // draw uses 0.1 to 0.5.
  JexStore::SetFloat("cash_amount_PayPal", 7.0f);
  auto result = rules.CanShow("PayPal", "E");
  ASSERT_TRUE(result.canShow) << result.reason;
  EXPECT_GE(result.value, 0.1f);  // the one finite tier
  EXPECT_LE(result.value, 0.5f);
}

TEST_F(RulesTest, RandomTotalTierUsesRandomEarningsOnly) {
  // Under cost_total a balance of 100 would pick 0.01 to 0.02, and the fixed 0.07 would be too
  // large for it. Here the amount counted is 0, so the first tier applies and 0.07 fits under its
  // 0.5.
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_rate", "100", "direct", "fixed_coin", "0.07"),
                     "rand_cost_total");
  JexStore::SetFloat("cash_amount_PayPal", 100.0f);  // balance alone does not move this tier
  auto result = rules.CanShow("PayPal", "E");
  EXPECT_TRUE(result.canShow);
  EXPECT_FLOAT_EQ(result.value, 0.07f);
  EXPECT_EQ(result.coinRuleType, CoinRuleType::Fixed);
  EXPECT_TRUE(log->Contains("jex:pick RandCostTotalCashRule params amount:0[0.1,0.5]"));
}

TEST_F(RulesTest, RandomAmountStaysInTheTier) {
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_rate", "100"));
  JexStore::SetFloat("cash_amount_PayPal", 7.3f);
  // 7.3 selects 0.05 to 0.1; the draw is repeated because a single one could land in range by
  // luck.
  for (int i = 0; i < 200; ++i) {
    auto result = rules.CanShow("PayPal", "E");
    ASSERT_TRUE(result.canShow);
    EXPECT_EQ(result.coinRuleType, CoinRuleType::Rand);
    EXPECT_GE(result.value, 0.05f);
    EXPECT_LE(result.value, 0.1f);
  }
}

TEST_F(RulesTest, RateZeroNeverAndHundredAlways) {
  auto rules = Rules(redeemtest::PopRuleJson("Never", "event_with_rate", "0") + "," +
                     redeemtest::PopRuleJson("Always", "event_with_rate", "100") + "," +
                     redeemtest::PopRuleJson("Half", "event_with_rate", "50"));
  int half = 0;
  for (int i = 0; i < 400; ++i) {
    auto never = rules.CanShow("PayPal", "Never");
    EXPECT_FALSE(never.canShow);
    EXPECT_EQ(never.reason.rfind("block by rate ", 0), 0u);
    EXPECT_TRUE(rules.CanShow("PayPal", "Always").canShow);
    half += rules.CanShow("PayPal", "Half").canShow;
  }
  // 400 even draws average 200 with a standard deviation of 10, so these bounds lie six deviations
  // out and chance will hardly cross them.
  EXPECT_GT(half, 140);
  EXPECT_LT(half, 260);
}

TEST_F(RulesTest, IntervalOffersThenRefusesThenOffers) {
  // An interval of 2 means two refusals after each offer, so calls 1, 4 and 7 are offered.
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_interval", "2"));
  std::vector<bool> seen;
  seen.reserve(7);
  for (int i = 0; i < 7; ++i) seen.push_back(rules.CanShow("PayPal", "E").canShow);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, false, false, true}));
}

TEST_F(RulesTest, IntervalRefusedForValueDoesNotBlockForever) {
  // The tier's range is empty at 0: every draw is refused "block by value"; once the range is
  // usable again the event must offer at once.
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_interval", "1"), "cost_total",
                     R"({"param":"0,0,0"},{"param":"5,0.1,0.2"})");
  for (int i = 0; i < 3; ++i) {
    auto result = rules.CanShow("PayPal", "E");
    EXPECT_FALSE(result.canShow);
    EXPECT_EQ(result.reason, "block by value 0");
  }
  JexStore::SetFloat("cash_amount_PayPal", 6.0f);
  EXPECT_TRUE(rules.CanShow("PayPal", "E").canShow);
  // The offer just above starts the interval; the three refusals for value did not.
  EXPECT_EQ(rules.CanShow("PayPal", "E").reason, "block by interval 1");
}

TEST_F(RulesTest, CoolDownCountsSecondsOnTheDeviceClock) {
  int64_t now = 1700000000;
  JexClock::SetSource([&now]() { return now; });
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_cooldown", "60"));
  EXPECT_TRUE(rules.CanShow("PayPal", "E").canShow);
  // Exactly 60 seconds is still refused, and 61 is offered. The reason lists the last offer, the
  // cooldown and the present time.
  now += 60;
  auto refused = rules.CanShow("PayPal", "E");
  EXPECT_FALSE(refused.canShow);
  EXPECT_EQ(refused.reason, "block by time 1700000000 60 1700000060");
  now += 1;
  EXPECT_TRUE(rules.CanShow("PayPal", "E").canShow);
}

TEST_F(RulesTest, DoubleHalvesTheDrawAndWholeCurrencyRoundsDown) {
  // Equal bounds fix the draw: 0.3 halves to 0.15. In the whole currency 7 halves to 3.5, which is
  // cut to 3.
  auto fractional = Rules(redeemtest::PopRuleJson("E", "event_with_rate", "100", "double"), "cost_total",
                          R"({"param":"0,0.3,0.3"})");
  auto result = fractional.CanShow("PayPal", "E");
  EXPECT_EQ(result.pickCondition, PickCondition::doubleRule);
  EXPECT_FLOAT_EQ(result.value, 0.15f);

  auto whole = Rules(redeemtest::PopRuleJson("E", "event_with_rate", "100", "double"), "cost_total",
                     R"({"param":"0,7,7"})", false);
  result = whole.CanShow("PayPal", "E");
  EXPECT_FALSE(result.isFloat);
  EXPECT_FLOAT_EQ(result.value, 3.0f);
}

TEST_F(RulesTest, FixedCoinMustStayBelowTheBalanceTier) {
  // The fixed amount must be under the tier's upper bound, so 0.5 against 0.5 is refused and 0.2
  // passes. The refusal names -1 in the reason, but the result's value stays 0 and its coin rule
  // Unknow.
  auto rules = Rules(redeemtest::PopRuleJson("Top", "event_with_rate", "100", "direct", "fixed_coin", "0.5") +
                         "," +
                         redeemtest::PopRuleJson("Low", "event_with_rate", "100", "ad", "fixed_coin", "0.2"),
                     "cost_total", R"({"param":"0,0.1,0.5"})");
  auto refused = rules.CanShow("PayPal", "Top");
  EXPECT_FALSE(refused.canShow);
  EXPECT_EQ(refused.reason, "block by value -1");
  EXPECT_EQ(refused.pickCondition, PickCondition::direct);
  EXPECT_EQ(refused.coinRuleType, CoinRuleType::Unknow);
  EXPECT_EQ(refused.value, 0.0f);
  auto offered = rules.CanShow("PayPal", "Low");
  EXPECT_TRUE(offered.canShow);
  EXPECT_EQ(offered.pickCondition, PickCondition::ad);
  EXPECT_FLOAT_EQ(offered.value, 0.2f);
}

TEST_F(RulesTest, UnknownOrBrokenRulesAreDropped) {
  auto rules = Rules(
      redeemtest::PopRuleJson("Kind", "event_with_luck", "1") + "," +
      redeemtest::PopRuleJson("Param", "event_with_rate", "often") + "," +
      redeemtest::PopRuleJson("Coin", "event_with_rate", "100", "direct", "fixed_coin", "lots") + "," +
      redeemtest::PopRuleJson("Other", "event_with_rate", "100", "direct", "gold_coin"));
  // A broken rule is left out, so asking for its event looks the same as asking for one that was
  // never configured.
  for (const char* event : {"Kind", "Param", "Coin", "Nobody"})
    EXPECT_EQ(rules.CanShow("PayPal", event).reason, "not found this event pop manager") << event;
  EXPECT_EQ(rules.CanShow("PayPal", "Other").coinRuleType, CoinRuleType::Rand);  // unknown coin rule: random
  EXPECT_EQ(rules.CanShow("Amazon", "Other").reason, "not find this currency Amazon");
}

TEST_F(RulesTest, CurrencyWithoutCashRuleRefuses) {
  std::string rule = redeemtest::PopRuleJson("E", "event_with_rate", "100");
  // Three ways to end up without a cash rule: an unknown name, no tiers, and tiers that all fail
  // to parse.
  for (auto [name, tiers] : {std::pair<std::string, std::string>{"cost_everything", kTiers},
                             {"cost_total", ""},
                             {"cost_total", R"({"param":"a,b,c"})"}}) {
    auto rules = Rules(rule, name, tiers);
    auto result = rules.CanShow("PayPal", "E");
    EXPECT_FALSE(result.canShow) << name << " " << tiers;
    EXPECT_EQ(result.reason, "no cash rule");
  }
}

TEST_F(RulesTest, LaterRuleForTheSameEventWins) {
  // The first rule has rate 0 and would refuse, so an offer shows that the second took its place.
  auto rules = Rules(redeemtest::PopRuleJson("E", "event_with_rate", "0") + "," +
                     redeemtest::PopRuleJson("E", "event_with_rate", "100"));
  EXPECT_TRUE(rules.CanShow("PayPal", "E").canShow);
}

TEST_F(RulesTest, DrawsCoverTheirWholeRangeAndFollowTheSeed) {
  bool low = false, high = false;
  for (int i = 0; i < 5000; ++i) {
    int r = platform::Random::Range(0, 99);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 99);
    // Both ends are included. The chance of 5000 draws missing a given one of the 100 values is
    // 0.99^5000, about 10^-22.
    low |= r == 0;
    high |= r == 99;
    float f = platform::Random::RangeFloat(0.05f, 0.1f);
    ASSERT_GE(f, 0.05f);
    ASSERT_LE(f, 0.1f);
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(platform::Random::RangeFloat(0.3f, 0.3f), 0.3f);
  // When the first bound is above the second, the first comes back.
  EXPECT_EQ(platform::Random::Range(5, 2), 5);
  // Reseeding with the same number must repeat the sequence.
  platform::Random::Seed(99);
  float first = platform::Random::RangeFloat(0, 1);
  platform::Random::Seed(99);
  EXPECT_EQ(platform::Random::RangeFloat(0, 1), first);
}
