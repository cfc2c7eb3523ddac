/*
 * Decides whether one event offers a reward: the subclass's Judge may refuse, the coin rule then
 * sets the amount, the pick condition may halve it, and the subclass's Count sees the outcome.
 */
#include "redeem/base_event_pop_manager.h"

#include "redeem/jex_base.h"

namespace JexNS {

BaseEventPopManager::BaseEventPopManager(PopRule popRule, std::unique_ptr<CoinRule> coinRule)
    : popRule(std::move(popRule)), coinRule(std::move(coinRule)) {}

CanShowResult BaseEventPopManager::CanShowAndCount(const std::string& currency, bool isFloat,
                                                   const ValueLimit& valueLimit) {
  CanShowResult result;
  // Judge runs before the coin rule, so a refusal draws no amount.
  if (auto reason = Judge()) {
    result = CanShowResult::Fail(std::move(*reason));
  } else {
    CoinRuleType t = coinRule->GetCoinRuleType();
    float v = coinRule->GetValue(valueLimit);
    // Zero, negative and NaN amounts all fail this test and are refused.
    result = v > 0 ? AddPickCondition(currency, isFloat, t, v)
                   : CanShowResult::Fail("block by value " + JexBase::FloatToStirng(v));
  }
  Count(result);
  return result;
}

CanShowResult BaseEventPopManager::AddPickCondition(const std::string& currency, bool isFloat, CoinRuleType t,
                                                    float v) const {
  // The halving comes before Success rounds: 5 in a whole-number currency becomes 2.5, then 2.
  if (popRule.pickCondition == PickCondition::doubleRule)
    return CanShowResult::Success(currency, isFloat, PickCondition::doubleRule, t, v * 0.5f);
  return CanShowResult::Success(currency, isFloat, popRule.pickCondition, t, v);
}

}  // namespace JexNS
