#pragma once
// Offers with a chance of `rate` percent.
#include "redeem/base_event_pop_manager.h"

namespace JexNS {

class EventWithRate : public BaseEventPopManager {
 public:
  EventWithRate(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int rate);
  std::string ToString() const override;

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult&) override {}

 private:
  int rate;
};

}  // namespace JexNS
