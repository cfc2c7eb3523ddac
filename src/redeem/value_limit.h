#pragma once
// The amount range chosen for the next reward, and the kind of cash rule that chose it.
namespace JexNS {

enum class CashRuleManagerType { Unknow = 0, CostTotalCashRule = 1, RandCostTotalCashRule = 2 };

struct ValueLimit {
  CashRuleManagerType cashRuleManagerType = CashRuleManagerType::Unknow;
  float minLimit = 0.0f;
  float maxLimit = 0.0f;
};

}  // namespace JexNS
