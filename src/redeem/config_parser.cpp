/*
 * Turns configured rule texts into the objects that run them, choosing the class by the rule's
 * name. A rule that cannot be used comes back as null, so callers must check the result. Pop rules
 * are built in two steps: ParseCoinRule makes the amount rule, which then moves into the event
 * manager that owns it.
 */
#include "redeem/config_parser.h"

#include "redeem/cost_total_cash_rule.h"
#include "redeem/event_with_cool_down.h"
#include "redeem/event_with_interval.h"
#include "redeem/event_with_rate.h"
#include "redeem/fixed_coin_rule.h"
#include "redeem/jex_base.h"
#include "redeem/rand_coin_rule.h"
#include "redeem/rand_cost_total_cash_rule.h"

namespace JexNS {

std::unique_ptr<CashRuleManager> ConfigParser::ParseCashRule(const std::string& currency,
                                                             const CashRule& cashRule) {
  // Held as the base class because Params(), needed for the tier check below, is not part of
  // CashRuleManager.
  std::unique_ptr<BaseCostTotalCashRule> rule;
  if (cashRule.name == "cost_total")
    rule = std::make_unique<CostTotalCashRule>(currency, cashRule);
  else if (cashRule.name == "rand_cost_total")
    rule = std::make_unique<RandCostTotalCashRule>(currency, cashRule);
  if (!rule) {
    JexBase::Log("unknown cash rule " + cashRule.name + " of " + currency);
    return nullptr;
  }
  // The constructor skips malformed entries without failing, so a rule whose entries are all bad
  // shows up only here.
  if (rule->Params().empty()) {
    JexBase::Log("cash rule of " + currency + " has no usable tier");
    return nullptr;
  }
  return rule;
}

std::unique_ptr<CoinRule> ConfigParser::ParseCoinRule(const PopRule& popRule) {
  // Any name other than "fixed_coin" gives a random amount, and coinNum is then not read. Null
  // therefore means just one thing: a fixed rule whose coinNum does not parse.
  if (popRule.coinRuleName != "fixed_coin") return std::make_unique<RandCoinRule>();
  auto fixedValue = JexBase::ParseFiniteFloat(popRule.coinNum);
  if (!fixedValue) return nullptr;
  return std::make_unique<FixedCoinRule>(*fixedValue);
}

std::unique_ptr<EventPopManager> ConfigParser::ParsePopRule(const PopRule& popRule) {
  bool known = popRule.name == "event_with_interval" || popRule.name == "event_with_cooldown" ||
               popRule.name == "event_with_rate";
  if (!known) return nullptr;
  auto param = JexBase::ParseInt(popRule.param);
  if (!param) {
    JexBase::Log("drop pop rule " + popRule.eventName + ": param is not an integer: " + popRule.param);
    return nullptr;
  }
  auto coinRule = ParseCoinRule(popRule);
  // The event manager calls its coin rule without a null check, so a missing one must stop here.
  if (!coinRule) {
    JexBase::Log("drop pop rule " + popRule.eventName + ": coin_num is not a number: " + popRule.coinNum);
    return nullptr;
  }
  if (popRule.name == "event_with_interval")
    return std::make_unique<EventWithInterval>(popRule, std::move(coinRule), *param);
  if (popRule.name == "event_with_cooldown")
    return std::make_unique<EventWithCoolDown>(popRule, std::move(coinRule), *param);
  // Reached by elimination: a name added to `known` without its own branch above would become an
  // EventWithRate.
  return std::make_unique<EventWithRate>(popRule, std::move(coinRule), *param);
}

}  // namespace JexNS
