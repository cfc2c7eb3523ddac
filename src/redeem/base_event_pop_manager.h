#pragma once
// The common decision of every pop rule: judge, draw the amount, apply the pick condition, count.
#include <memory>
#include <optional>

#include "redeem/coin_rule.h"
#include "redeem/event_pop_manager.h"
#include "redeem/pop_rule.h"

namespace JexNS {

class BaseEventPopManager : public EventPopManager {
 public:
  BaseEventPopManager(PopRule popRule, std::unique_ptr<CoinRule> coinRule);

  const std::string& GetEventName() const override { return popRule.eventName; }
  CanShowResult CanShowAndCount(const std::string& currency, bool isFloat,
                                const ValueLimit& valueLimit) override;
  virtual std::string ToString() const = 0;

 protected:
  // None to allow, else the reason of the refusal.
  virtual std::optional<std::string> Judge() = 0;
  // Called after every decision of this rule, offered or not.
  virtual void Count(const CanShowResult& result) = 0;
  CanShowResult AddPickCondition(const std::string& currency, bool isFloat, CoinRuleType t, float v) const;

  PopRule popRule;
  std::unique_ptr<CoinRule> coinRule;
};

}  // namespace JexNS
