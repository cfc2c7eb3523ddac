#include "redeem/event_with_interval.h"

namespace JexNS {

EventWithInterval::EventWithInterval(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int interval)
    : BaseEventPopManager(std::move(popRule), std::move(coinRule)), interval(interval) {}

std::string EventWithInterval::ToString() const {
  return "EventWithInterval " + popRule.eventName + " interval:" + std::to_string(interval) +
         " coolDown:" + std::to_string(coolDown);
}

std::optional<std::string> EventWithInterval::Judge() {
  if (coolDown <= 0) return std::nullopt;
  return "block by interval " + std::to_string(coolDown);
}

// The count-down stops at zero: a refusal for another reason (an empty amount) while the event is
// free must not block it for the rest of the run.
void EventWithInterval::Count(const CanShowResult& result) {
  if (result.canShow)
    coolDown = interval;
  else if (coolDown > 0)
    --coolDown;
}

}  // namespace JexNS
