#pragma once
// A uniformly random amount in [minLimit, maxLimit].
#include "redeem/coin_rule.h"

namespace JexNS {

class RandCoinRule : public CoinRule {
 public:
  float GetValue(const ValueLimit& valueLimit) const override;
  CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Rand; }
};

}  // namespace JexNS
