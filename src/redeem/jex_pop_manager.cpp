/*
 * Builds one rule checker per currency id at construction and hands each later question to the
 * checker of the currency asked about; an unknown currency gives a failure that names it.
 */
#include "redeem/jex_pop_manager.h"

#include "redeem/jex_base.h"

namespace JexNS {

JexPopManager::JexPopManager(const JexConfig& config) {
  for (const auto& [id, currency] : config.currencyMap) {
    JexBase::Log("add CurrencyPopManager " + id);
    popManagers[id] = std::make_unique<CurrencyPopManager>(currency);
  }
}

CanShowResult JexPopManager::CanShow(const std::string& currency, const std::string& eventName) {
  auto it = popManagers.find(currency);
  if (it == popManagers.end()) return CanShowResult::Fail("not find this currency " + currency);
  return it->second->CanShow(eventName);
}

}  // namespace JexNS
