#pragma once
// One extra requirement of a redemption item: a store counter that must reach `value`.
#include <string>

namespace JexNS {

class JexItemCondition {
 public:
  std::string name;  // "active_day", "show_ad_number" or "cp_level"
  int value = 0;
  std::string textId;
  std::string op;  // as the server sends it; the comparison is always "at least"

  // The counter `name` refers to, from the redeem store; 0 for an unknown name.
  int GetNowValue() const;
  bool IsReach() const { return GetNowValue() >= value; }
};

}  // namespace JexNS
