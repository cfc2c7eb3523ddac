/*
 * Draws a fresh number for each judgement and lets the event through when it falls below the rate;
 * no state is carried between requests.
 */
#include "redeem/event_with_rate.h"

#include "platform/core/random.h"

namespace JexNS {

EventWithRate::EventWithRate(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int rate)
    : BaseEventPopManager(std::move(popRule), std::move(coinRule)), rate(rate) {}

std::string EventWithRate::ToString() const {
  return "EventWithRate " + popRule.eventName + " rate:" + std::to_string(rate);
}

std::optional<std::string> EventWithRate::Judge() {
  int r = platform::Random::Range(0, 99);
  // With rate 30 a draw of 29 passes and 30 is blocked.
  if (r < rate) return std::nullopt;
  return "block by rate " + std::to_string(r) + " " + std::to_string(rate);
}

}  // namespace JexNS
