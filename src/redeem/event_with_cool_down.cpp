/*
 * Blocks an event by comparing the clock with the time of its last accepted offer, which Count
 * records and Judge reads.
 */
#include "redeem/event_with_cool_down.h"

#include "redeem/jex_clock.h"

namespace JexNS {

EventWithCoolDown::EventWithCoolDown(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int interval)
    : BaseEventPopManager(std::move(popRule), std::move(coinRule)), interval(interval) {}

std::string EventWithCoolDown::ToString() const {
  return "EventWithCoolDown " + popRule.eventName + " interval:" + std::to_string(interval) +
         " lastTs:" + std::to_string(lastTs);
}

std::optional<std::string> EventWithCoolDown::Judge() {
  int64_t now = JexClock::NowSeconds();
  // The comparison is strict: with lastTs 1000 and interval 60, second 1060 is still blocked and
  // 1061 is free.
  if (lastTs + interval < now) return std::nullopt;
  return "block by time " + std::to_string(lastTs) + " " + std::to_string(interval) + " " +
         std::to_string(now);
}

void EventWithCoolDown::Count(const CanShowResult& result) {
  // Refusals leave the time alone, so repeated requests do not prolong the wait.
  if (result.canShow) lastTs = JexClock::NowSeconds();
}

}  // namespace JexNS
