#pragma once
// Decides whether the reward of one event is offered, and counts the decision.
#include <string>

#include "redeem/can_show_result.h"
#include "redeem/value_limit.h"

namespace JexNS {

class EventPopManager {
 public:
  virtual ~EventPopManager() = default;
  virtual const std::string& GetEventName() const = 0;
  virtual CanShowResult CanShowAndCount(const std::string& currency, bool isFloat,
                                        const ValueLimit& valueLimit) = 0;
};

}  // namespace JexNS
