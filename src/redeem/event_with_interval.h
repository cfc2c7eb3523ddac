#pragma once
// Offers, then refuses the next `interval` requests, then offers again.
#include "redeem/base_event_pop_manager.h"

namespace JexNS {

class EventWithInterval : public BaseEventPopManager {
 public:
  EventWithInterval(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int interval);
  std::string ToString() const override;

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;

 private:
  int interval;
  int coolDown = 0;
};

}  // namespace JexNS
