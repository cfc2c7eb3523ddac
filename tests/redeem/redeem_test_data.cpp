/*
 * Builds the JSON configuration texts for the redeem tests by pasting the arguments into raw
 * string literals. Nothing is escaped, so a quote or backslash in an argument ends up as JSON
 * syntax. PopRuleJson results, joined with commas, make the popRules argument of OneCurrencyDoc.
 */
#include "redeem/redeem_test_data.h"

#include "support/sample_redeem_document.h"

namespace redeemtest {

std::string SampleConfigText() { return testsupport::SampleRedeemDocument(); }

std::string OneCurrencyDoc(const std::string& currency, bool isFloat, const std::string& cashRuleName,
                           const std::string& tiers, const std::string& popRules) {
  return R"({"isSuccess":true,"data":{"mulit_currency":[{"currency":")" + currency + R"(","is_float":")" +
         (isFloat ? "1" : "0") +
         R"(","item_configs":[{"item_name":"i1","value":"10","item_conditions":[{"name":"active_day","param":"3","op":">="}]}],)"
         R"("pop_rules":[)" +
         popRules + R"(],"cash_rule":{"name":")" + cashRuleName + R"(","params":[)" + tiers + "]}}]}}";
}

std::string PopRuleJson(const std::string& event, const std::string& kind, const std::string& param,
                        const std::string& pick, const std::string& coinRule, const std::string& coinNum) {
  std::string rule = R"({"name":")" + kind + R"(","pick_condition":")" + pick + R"(","param":")" + param +
                     R"(","event":")" + event + R"(","coin_rule_name":")" + coinRule + "\"";
  // An empty coinNum leaves the key out altogether instead of writing an empty value.
  if (!coinNum.empty()) rule += R"(,"coin_num":")" + coinNum + "\"";
  return rule + "}";
}

}  // namespace redeemtest
