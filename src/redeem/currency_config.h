#pragma once
// The configuration of one currency: its items, the pop rules of its reward events, its cash rule.
#include <string>
#include <vector>

#include "redeem/cash_rule.h"
#include "redeem/jex_item.h"
#include "redeem/pop_rule.h"

namespace JexNS {

class CurrencyConfig {
 public:
  std::string currency;
  bool isFloat = false;
  std::vector<JexItem> items;
  std::vector<PopRule> popRules;
  CashRule cashRule;
};

}  // namespace JexNS
