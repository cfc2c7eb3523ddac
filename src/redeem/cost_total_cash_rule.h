#pragma once
// Tiers judged by the balance of the currency.
#include "redeem/base_cost_total_cash_rule.h"

namespace JexNS {

class CostTotalCashRule : public BaseCostTotalCashRule {
 public:
  using BaseCostTotalCashRule::BaseCostTotalCashRule;
  CashRuleManagerType GetCashRuleManagerType() const override {
    return CashRuleManagerType::CostTotalCashRule;
  }
  float GetJudgeValue() const override;
};

}  // namespace JexNS
