#pragma once
// Configuration documents for the redeem tests.
#include <string>

namespace redeemtest {

// The sample configuration shipped with the reference server.
std::string SampleConfigText();

// One currency with the given tiers and pop rules (JSON texts of the arrays' elements).
std::string OneCurrencyDoc(const std::string& currency, bool isFloat, const std::string& cashRuleName,
                           const std::string& tiers, const std::string& popRules);

// A pop-rule element.
std::string PopRuleJson(const std::string& event, const std::string& kind, const std::string& param,
                        const std::string& pick = "direct", const std::string& coinRule = "rand_coin",
                        const std::string& coinNum = "");

}  // namespace redeemtest
