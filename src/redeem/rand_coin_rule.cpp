/*
 * Draws the amount afresh on each call, between the limits passed in.
 */
#include "redeem/rand_coin_rule.h"

#include "platform/core/random.h"

namespace JexNS {

float RandCoinRule::GetValue(const ValueLimit& valueLimit) const {
  return platform::Random::RangeFloat(valueLimit.minLimit, valueLimit.maxLimit);
}

}  // namespace JexNS
