#pragma once
// Picks the amount range of a currency's next reward.
#include <optional>

#include "redeem/value_limit.h"

namespace JexNS {

class CashRuleManager {
 public:
  virtual ~CashRuleManager() = default;
  // None when the rule has no usable tier.
  virtual std::optional<ValueLimit> GetNextValueLimit() const = 0;
};

}  // namespace JexNS
