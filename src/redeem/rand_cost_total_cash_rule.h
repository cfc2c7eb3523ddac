#pragma once
// Tiers judged by the random-reward total of the currency.
#include "redeem/base_cost_total_cash_rule.h"

namespace JexNS {

class RandCostTotalCashRule : public BaseCostTotalCashRule {
 public:
  using BaseCostTotalCashRule::BaseCostTotalCashRule;
  CashRuleManagerType GetCashRuleManagerType() const override {
    return CashRuleManagerType::RandCostTotalCashRule;
  }
  float GetJudgeValue() const override;
};

}  // namespace JexNS
