/*
 * Judges by the stored balance, read afresh at each call.
 */
#include "redeem/cost_total_cash_rule.h"

#include "redeem/jex_achievement_manager.h"

namespace JexNS {

float CostTotalCashRule::GetJudgeValue() const { return JexAchievementManager::GetCash(currency); }

}  // namespace JexNS
