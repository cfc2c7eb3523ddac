#pragma once
// The configured rule of one reward event: whether and how its reward is offered.
#include <string>

#include "redeem/pick_condition.h"

namespace JexNS {

class PopRule {
 public:
  std::string name;  // "event_with_interval", "event_with_cooldown" or "event_with_rate"
  PickCondition pickCondition = PickCondition::ad;
  std::string param;  // the rule's integer as text
  std::string eventName;
  std::string coinRuleName;  // "rand_coin" or "fixed_coin"; may be empty
  std::string coinNum;       // the fixed amount as text; may be empty
};

}  // namespace JexNS
