#pragma once
// A reward decision: whether a reward is offered, how much and how it is collected.
#include <string>

#include "redeem/coin_rule.h"
#include "redeem/pick_condition.h"

namespace JexNS {

class CanShowResult {
 public:
  std::string currency;
  bool isFloat = false;
  bool canShow = false;
  std::string reason;
  PickCondition pickCondition = PickCondition::direct;
  CoinRuleType coinRuleType = CoinRuleType::Unknow;
  float value = 0.0f;

  // Offered; a whole-number currency's value is rounded down.
  static CanShowResult Success(std::string currency, bool isFloat, PickCondition pc,
                               CoinRuleType coinRuleType, float value);
  static CanShowResult Fail(std::string reason);
  // Offered and collected only after a rewarded advert (plain or doubled).
  bool NeedsAdvert() const {
    return canShow && (pickCondition == PickCondition::ad || pickCondition == PickCondition::doubleRule);
  }
  // What a claim pays in all: a doubled decision pays twice its value.
  int Multiple() const { return pickCondition == PickCondition::doubleRule ? 2 : 1; }

  std::string ToString() const;
};

}  // namespace JexNS
