/*
 * Asks the achievement manager for the judged total on each call.
 */
#include "redeem/rand_cost_total_cash_rule.h"

#include "redeem/jex_achievement_manager.h"

namespace JexNS {

float RandCostTotalCashRule::GetJudgeValue() const { return JexAchievementManager::GetRandCash(currency); }

}  // namespace JexNS
