/*
 * Checks the live balance, then the conditions in order; a balance equal to the price suffices.
 */
#include "redeem/jex_item.h"

#include "redeem/jex_achievement_manager.h"

namespace JexNS {

bool JexItem::CanBuy() const {
  if (JexAchievementManager::GetCash(currency) < value) return false;
  for (const JexItemCondition& condition : conditions)
    if (!condition.IsReach()) return false;
  return true;
}

}  // namespace JexNS
