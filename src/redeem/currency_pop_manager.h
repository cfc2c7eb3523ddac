#pragma once
// The rules of one currency: its cash rule and the pop rule of each of its reward events.
#include <map>
#include <memory>
#include <string>

#include "redeem/can_show_result.h"
#include "redeem/cash_rule_manager.h"
#include "redeem/currency_config.h"
#include "redeem/event_pop_manager.h"

namespace JexNS {

class CurrencyPopManager {
 public:
  explicit CurrencyPopManager(const CurrencyConfig& currencyConfig);

  CanShowResult CanShow(const std::string& eventName);
  CanShowResult EventCanShow(const std::string& eventName, const ValueLimit& valueLimit);

 private:
  // Of the currency's configuration the decisions need only these two.
  std::string currency;
  bool isFloat;
  std::map<std::string, std::unique_ptr<EventPopManager>, std::less<>> eventPopManagers;
  std::unique_ptr<CashRuleManager> cashRuleManager;
};

}  // namespace JexNS
