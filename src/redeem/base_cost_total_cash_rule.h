#pragma once
// A cash rule of ordered tiers chosen by a judge value (balance or random-reward total).
#include <string>
#include <vector>

#include "redeem/cash_rule.h"
#include "redeem/cash_rule_manager.h"
#include "redeem/cost_total_param.h"

namespace JexNS {

class BaseCostTotalCashRule : public CashRuleManager {
 public:
  BaseCostTotalCashRule(std::string currency, const CashRule& cashRule);

  std::string ToString() const;
  std::optional<ValueLimit> GetNextValueLimit() const override;
  virtual CashRuleManagerType GetCashRuleManagerType() const = 0;
  virtual float GetJudgeValue() const = 0;
  // The tier for `nowValue`: the last tier whose successor starts above it. Null without tiers.
  const CostTotalParam* PickParam(float nowValue) const;

  const std::vector<CostTotalParam>& Params() const { return param; }

 protected:
  std::string currency;
  std::vector<CostTotalParam> param;
};

}  // namespace JexNS
