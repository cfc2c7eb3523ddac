#pragma once
// Offers at most once per `interval` seconds (the first request after each start is free).
#include <cstdint>

#include "redeem/base_event_pop_manager.h"

namespace JexNS {

class EventWithCoolDown : public BaseEventPopManager {
 public:
  EventWithCoolDown(PopRule popRule, std::unique_ptr<CoinRule> coinRule, int interval);
  std::string ToString() const override;

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;

 private:
  int interval;
  int64_t lastTs = 0;
};

}  // namespace JexNS
