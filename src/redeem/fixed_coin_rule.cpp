/*
 * Returns the fixed amount, or -1 when it does not fit the limit or the kind of cash rule is
 * unknown.
 */
#include "redeem/fixed_coin_rule.h"

namespace JexNS {

float FixedCoinRule::GetValue(const ValueLimit& valueLimit) const {
  switch (valueLimit.cashRuleManagerType) {
    case CashRuleManagerType::RandCostTotalCashRule: return fixedValue;
    // The maximum is exclusive: 5 under a maximum of 5 gives -1.
    case CashRuleManagerType::CostTotalCashRule: return fixedValue < valueLimit.maxLimit ? fixedValue : -1.0f;
    case CashRuleManagerType::Unknow: break;
  }
  return -1.0f;
}

}  // namespace JexNS
