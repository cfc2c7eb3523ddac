/*
 * Builds the two outcomes of a reward decision, offered or refused, and renders either as one line
 * of text.
 */
#include "redeem/can_show_result.h"

#include <cmath>

#include "redeem/jex_base.h"

namespace JexNS {

CanShowResult CanShowResult::Success(std::string currency, bool isFloat, PickCondition pc,
                                     CoinRuleType coinRuleType, float value) {
  CanShowResult result;
  result.currency = std::move(currency);
  result.isFloat = isFloat;
  result.canShow = true;
  result.pickCondition = pc;
  result.coinRuleType = coinRuleType;
  // For a whole-number currency 2.7 becomes 2; a float currency keeps 2.7.
  result.value = isFloat ? value : std::floor(value);
  return result;
}

// Only the reason is set: canShow stays false, value 0 and coinRuleType Unknow through the member
// defaults, and the currency stays empty.
CanShowResult CanShowResult::Fail(std::string reason) {
  CanShowResult result;
  result.reason = std::move(reason);
  return result;
}

std::string CanShowResult::ToString() const {
  // The enums print as their numbers, so a Rand coin rule shows as 0.
  return "currency:" + currency + " isFloat:" + (isFloat ? "True" : "False") +
         " canShow:" + (canShow ? "True" : "False") + " reason:" + reason +
         " pickCondition:" + std::to_string(static_cast<int>(pickCondition)) +
         " coinRuleType:" + std::to_string(static_cast<int>(coinRuleType)) +
         " value:" + JexBase::FloatToStirng(value);
}

}  // namespace JexNS
