#pragma once
// Builds the rule objects from the configuration records.
#include <memory>
#include <string>

#include "redeem/cash_rule.h"
#include "redeem/cash_rule_manager.h"
#include "redeem/coin_rule.h"
#include "redeem/event_pop_manager.h"
#include "redeem/pop_rule.h"

namespace JexNS {

class ConfigParser {
 public:
  // Null for an unknown rule name or a rule without a single usable tier.
  static std::unique_ptr<CashRuleManager> ParseCashRule(const std::string& currency,
                                                        const CashRule& cashRule);
  // Null for an unknown rule name, a `param` that is not an integer or a fixed coin that is not a number.
  static std::unique_ptr<EventPopManager> ParsePopRule(const PopRule& popRule);
  // Null only for a fixed coin whose amount is not a finite number.
  static std::unique_ptr<CoinRule> ParseCoinRule(const PopRule& popRule);
};

}  // namespace JexNS
