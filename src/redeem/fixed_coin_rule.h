#pragma once
// A fixed amount; under a balance tier only while it stays below the tier's maximum.
#include "redeem/coin_rule.h"

namespace JexNS {

class FixedCoinRule : public CoinRule {
 public:
  explicit FixedCoinRule(float fixedValue) : fixedValue(fixedValue) {}
  float GetValue(const ValueLimit& valueLimit) const override;
  CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Fixed; }

 private:
  float fixedValue;
};

}  // namespace JexNS
