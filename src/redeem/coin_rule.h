#pragma once
// Draws or fixes the amount of one reward within the tier's range.
#include "redeem/value_limit.h"

namespace JexNS {

enum class CoinRuleType { Rand = 0, Fixed = 1, Unknow = 2 };

class CoinRule {
 public:
  virtual ~CoinRule() = default;
  virtual float GetValue(const ValueLimit& valueLimit) const = 0;
  virtual CoinRuleType GetCoinRuleType() const = 0;
};

}  // namespace JexNS
