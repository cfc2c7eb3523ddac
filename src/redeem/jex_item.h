#pragma once
// One thing the player can redeem: a price in currency units and its conditions.
#include <string>
#include <vector>

#include "redeem/jex_item_condition.h"

namespace JexNS {

class JexItem {
 public:
  std::string currency;
  std::string name;
  float value = 0.0f;
  std::vector<JexItemCondition> conditions;

  // The balance of `currency` covers `value` and every condition is reached.
  bool CanBuy() const;
};

}  // namespace JexNS
