/*
 * Holds the parsed rules of one currency and answers whether an event's reward may be shown. The
 * constructor turns the configuration into rule objects; CanShow then asks the cash rule for the
 * current value limit and hands it to the event's own manager, which decides and counts.
 */
#include "redeem/currency_pop_manager.h"

#include "redeem/config_parser.h"

namespace JexNS {

CurrencyPopManager::CurrencyPopManager(const CurrencyConfig& currencyConfig)
    : currency(currencyConfig.currency),
      isFloat(currencyConfig.isFloat),
      cashRuleManager(ConfigParser::ParseCashRule(currencyConfig.currency, currencyConfig.cashRule)) {
  for (const PopRule& rule : currencyConfig.popRules) {
    // A rule that does not parse is skipped; for a repeated event name the last usable rule wins.
    if (auto manager = ConfigParser::ParsePopRule(rule)) {
      std::string eventName = manager->GetEventName();
      eventPopManagers[eventName] = std::move(manager);
    }
  }
}

CanShowResult CurrencyPopManager::CanShow(const std::string& eventName) {
  std::optional<ValueLimit> valueLimit;
  if (cashRuleManager) valueLimit = cashRuleManager->GetNextValueLimit();
  if (!valueLimit) return CanShowResult::Fail("no cash rule");
  return EventCanShow(eventName, *valueLimit);
}

CanShowResult CurrencyPopManager::EventCanShow(const std::string& eventName, const ValueLimit& valueLimit) {
  auto it = eventPopManagers.find(eventName);
  if (it == eventPopManagers.end()) return CanShowResult::Fail("not found this event pop manager");
  return it->second->CanShowAndCount(currency, isFloat, valueLimit);
}

}  // namespace JexNS
