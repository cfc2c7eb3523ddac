// Reading the configuration document.
#include "redeem/jex_config.h"

#include <gtest/gtest.h>

#include "redeem/redeem_test_data.h"
#include "support/test_env.h"

using JexNS::JexConfig;
using JexNS::PickCondition;

// Runs configuration documents through JexConfig::Parse and checks the fields, the defaults and
// the JSON the result turns back into. The documents come from the redeemtest builders, and
// several tests edit or join those texts before parsing. Two outcomes are kept apart: a document
// that cannot be used gives no config at all, while one that says isSuccess is false gives a
// config without currencies. The inherited log shows which of the two was reported.
class JexConfigTest : public testsupport::QuietTest {};

TEST_F(JexConfigTest, SampleConfigurationCoversEveryCurrency) {
  auto config = JexConfig::Parse(redeemtest::SampleConfigText());
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->isSuccess);
  // The vector comparison also fixes the order of the currencies, not just the set.
  EXPECT_EQ(config->GetAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon", "iPhone12"}));
  const auto* items = config->GetAllItems("PayPal");
  // GetAllItems gives a null pointer for an unknown currency, as the Bitcoin check at the end
  // shows, so the test stops here before dereferencing it.
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 5u);
  EXPECT_EQ((*items)[0].currency, "PayPal");
  EXPECT_FLOAT_EQ((*items)[0].value, 100.0f);
  ASSERT_EQ((*items)[0].conditions.size(), 3u);
  EXPECT_EQ((*items)[0].conditions[0].name, "active_day");
  EXPECT_EQ((*items)[0].conditions[0].value, 7);
  EXPECT_TRUE((*items)[0].conditions[0].textId.empty());
  EXPECT_FALSE(config->Find("iPhone12")->isFloat);
  EXPECT_FALSE(config->GetAllItems("Bitcoin"));
}

TEST_F(JexConfigTest, FieldsAndDefaults) {
  // The rules are bare objects joined by commas, without brackets. The third one leaves out the
  // event and coin members, so its empty strings further down are the defaults.
  std::string rules = redeemtest::PopRuleJson("A", "event_with_rate", "5", "watch") + "," +
                      redeemtest::PopRuleJson("B", "event_with_rate", "5", "double") + "," +
                      R"({"name":"event_with_rate","pick_condition":"nopop","param":"1"})";
  auto config = JexConfig::Parse(
      redeemtest::OneCurrencyDoc("PayPal", true, "cost_total", R"({"param":"0,1,2"})", rules));
  ASSERT_TRUE(config);
  const auto& popRules = config->Find("PayPal")->popRules;
  ASSERT_EQ(popRules.size(), 3u);
  EXPECT_EQ(popRules[0].pickCondition, PickCondition::ad);  // unknown word reads as ad
  EXPECT_EQ(popRules[1].pickCondition, PickCondition::doubleRule);
  EXPECT_EQ(popRules[2].pickCondition, PickCondition::nopop);
  EXPECT_EQ(popRules[2].eventName, "");
  EXPECT_EQ(popRules[2].coinRuleName, "");
  EXPECT_EQ(popRules[2].coinNum, "");
  // The comma-separated param stays one text: the list holds the single element "0,1,2", not three
  // numbers.
  EXPECT_EQ(config->Find("PayPal")->cashRule.rules, std::vector<std::string>{"0,1,2"});
}

TEST_F(JexConfigTest, RefusedInstallHasNoCurrencies) {
  // A document without data is accepted only because isSuccess is false; the same gap with
  // isSuccess true is refused in BrokenDocumentsFailWhole.
  auto config = JexConfig::Parse(std::string(R"({"isSuccess":false})"));
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->isSuccess);
  EXPECT_TRUE(config->currencyMap.empty());
  EXPECT_TRUE(log->Contains("jex:get config but isSuccess is false"));
}

TEST_F(JexConfigTest, LaterCurrencyEntryReplacesEarlier) {
  std::string one = redeemtest::OneCurrencyDoc("PayPal", true, "cost_total", R"({"param":"0,1,2"})", "");
  // Cuts the currency object out of its array. With "[{" at 10 and "]}}" at 50, the copy starts at
  // 11 and takes 39 characters, ending just before the bracket.
  std::string block = one.substr(one.find("[{") + 1, one.rfind("]}}") - one.find("[{") - 1);
  std::string other = block;
  // Only the item name changes, so both blocks carry the same currency and the surviving name
  // tells which one won.
  other.replace(other.find("\"i1\""), 4, "\"i2\"");
  auto config = JexConfig::Parse(R"({"isSuccess":true,"data":{"mulit_currency":[)" + block + "," + other +
                                 "]}}");
  ASSERT_TRUE(config);
  ASSERT_EQ(config->currencyMap.size(), 1u);
  EXPECT_EQ(config->GetAllItems("PayPal")->at(0).name, "i2");
}

TEST_F(JexConfigTest, BrokenDocumentsFailWhole) {
  std::string good = redeemtest::OneCurrencyDoc("PayPal", true, "cost_total", R"({"param":"0,1,2"})",
                                                redeemtest::PopRuleJson("FreePP", "event_with_rate", "100"));
  // The unedited text has to parse, otherwise the edited ones below could fail for a reason other
  // than their edit.
  ASSERT_TRUE(JexConfig::Parse(good));
  // Works on a copy and changes the first match only, so edits never add up. The check on the
  // position reports a pattern that no longer occurs in the builder's text.
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The last three entries are whole documents rather than edits: a list at the top, an empty
  // text, and success without data. The key is matched as mulit_currency, so the usual spelling
  // counts as missing.
  const std::string broken[] = {
      with(R"("value":"10")", R"("value":10)"),           // a number where a string belongs
      with(R"("value":"10")", R"("value":"ten")"),        // a price that is not a number
      with(R"("value":"10")", R"("value":"NaN")"),        // not finite
      with(R"("value":"10")", R"("value":"1e39")"),       // beyond the float range
      with(R"("param":"3")", R"("param":"3.5")"),         // a condition that is not an integer
      with(R"("item_conditions":)", R"("item_conds":)"),  // a missing array
      with(R"("isSuccess":true)", R"("isSuccess":"true")"),
      with(R"("mulit_currency")", R"("multi_currency")"),
      with(R"("event":"FreePP")", R"("event":7)"),
      "[1,2]",
      "",
      R"({"isSuccess":true})",
  };
  for (const auto& text : broken) {
    // Without clearing, the message from an earlier text would satisfy the check for this one.
    log->Clear();
    EXPECT_FALSE(JexConfig::Parse(text)) << text;
    EXPECT_TRUE(log->Contains("jex:parse json error")) << text;
  }
  EXPECT_FALSE(JexConfig::Parse(std::nullopt));
}

TEST_F(JexConfigTest, ToJsonListsCurrenciesItemsAndRules) {
  auto config = JexConfig::Parse(redeemtest::SampleConfigText());
  ASSERT_TRUE(config);
  auto json = config->ToJson();
  const auto* paypal = json.Find("currencies")->Find("PayPal");
  ASSERT_TRUE(paypal);
  EXPECT_EQ(paypal->Find("items")->AsList()->size(), 5u);
  EXPECT_EQ(*paypal->Find("cashRule")->Find("name")->AsString(), "cost_total");
  EXPECT_GT(paypal->Find("popRules")->AsList()->size(), 5u);
}
