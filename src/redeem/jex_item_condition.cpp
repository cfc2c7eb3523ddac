/*
 * Reads a condition's progress from the store by its name; names outside the three accepted ones
 * give 0.
 */
#include "redeem/jex_item_condition.h"

#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_store.h"

namespace JexNS {

int JexItemCondition::GetNowValue() const {
  if (name == JexAchievementManager::ACTIVE_DAY || name == JexAchievementManager::CP_LEVEL ||
      name == JexAchievementManager::SHOW_AD_NUMBER)
    return JexStore::GetInt(name, 0);
  return 0;
}

}  // namespace JexNS
