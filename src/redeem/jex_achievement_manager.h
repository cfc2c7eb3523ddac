#pragma once
// The balances and the counters the server's conditions refer to (days active, adverts shown, level,
// starts), all kept in the redeem store.
#include <cstdint>
#include <string>

#include "redeem/can_show_result.h"
#include "redeem/jex_store.h"

namespace JexNS {

class JexHost;

class JexAchievementManager {
 public:
  static constexpr const char* ACTIVE_DAY = "active_day";
  static constexpr const char* LAST_DATE = "last_date";
  static constexpr const char* CASH_AMOUNT = "cash_amount";
  static constexpr const char* RAND_CASH_AMOUNT = "rand_cash_amount";
  static constexpr const char* SHOW_AD_NUMBER = "show_ad_number";
  static constexpr const char* REVIEW_IDS = "review_ids";
  static constexpr const char* CP_LEVEL = "cp_level";
  static constexpr const char* CP_TOLLGATE = "cp_tollgate";
  static constexpr const char* OPEN_TIMES = "open_times";

  // Counts this start and asks the server's clock to count the day.
  explicit JexAchievementManager(JexHost& host);

  // Balance and random-reward total of a currency (inline: the rules read them at every decision).
  static float GetCash(const std::string& currency) {
    return JexStore::GetFloat(std::string(CASH_AMOUNT) + "_" + currency, 0.0f);
  }
  static float GetRandCash(const std::string& currency) {
    return JexStore::GetFloat(std::string(RAND_CASH_AMOUNT) + "_" + currency, 0.0f);
  }
  static void AddCashWithType(CoinRuleType type, const std::string& currency, float v);
  static void AddCash(const CanShowResult& result);
  static void SubCash(const std::string& currency, float v);
  static void ClearCash(const std::string& currency);
  static void SaveReviewID(const std::string& id);

  // Counts `date` ("yyyy-MM-dd") as a day on which the client reached the server's clock.
  static void CountActiveDay(const std::string& date);
  // The calendar date of `seconds` since 1970 in the device's time zone, "yyyy-MM-dd".
  static std::string DateOf(int64_t seconds);

  int startTimestamp = 0;
  int serverTimestamp = 0;
};

}  // namespace JexNS
