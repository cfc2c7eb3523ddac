#pragma once
// The configured amount tiers of one currency.
#include <string>
#include <vector>

namespace JexNS {

class CashRule {
 public:
  std::string name;  // "cost_total" or "rand_cost_total"
  // One tier per entry: "minAmount,randMin,randMax".
  std::vector<std::string> rules;
};

}  // namespace JexNS
