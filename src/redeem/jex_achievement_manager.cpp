/*
 * Changes the per-currency balances in the redeem store and counts starts and active days there.
 * Constructing the manager counts the start at once, while the day is counted only when the server
 * clock answers. The day count is the one change here that calls JexStore::Save itself.
 */
#include "redeem/jex_achievement_manager.h"

#include <algorithm>
#include <ctime>

#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_store.h"

namespace JexNS {
namespace {

// Must build the same key as GetCash and GetRandCash in the header, for example "cash_amount_USD".
std::string CashKey(const char* name, const std::string& currency) {
  return std::string(name) + "_" + currency;
}

}  // namespace

JexAchievementManager::JexAchievementManager(JexHost& host) {
  JexStore::AddInt(OPEN_TIMES, 1);
  JexLedger::CheckBalances();
  JexApi::GetTimestampFromNetwork(
      host,
      [](int seconds) {
        std::string date = DateOf(seconds);
        JexBase::Log("call timestamp succes and get " + date);
        CountActiveDay(date);
      },
      [](int64_t code, const std::string& message) {
        JexBase::Log("cal timestamp error " + std::to_string(code) + " " + message);
      });
}

void JexAchievementManager::AddCashWithType(CoinRuleType type, const std::string& currency, float v) {
  JexStore::AddFloat(CashKey(CASH_AMOUNT, currency), v);
  if (type == CoinRuleType::Rand) JexStore::AddFloat(CashKey(RAND_CASH_AMOUNT, currency), v);
}

void JexAchievementManager::AddCash(const CanShowResult& result) {
  AddCashWithType(result.coinRuleType, result.currency, result.value);
}

// Takes from the random-reward total first, down to zero: with 10 in cash, 3 of it random, taking
// 5 leaves 5 and 0.
void JexAchievementManager::SubCash(const std::string& currency, float v) {
  JexStore::AddFloat(CashKey(CASH_AMOUNT, currency), -v);
  JexStore::SetFloat(CashKey(RAND_CASH_AMOUNT, currency), std::max(GetRandCash(currency) - v, 0.0f));
}

void JexAchievementManager::ClearCash(const std::string& currency) {
  JexStore::SetFloat(CashKey(CASH_AMOUNT, currency), 0.0f);
  JexStore::SetFloat(CashKey(RAND_CASH_AMOUNT, currency), 0.0f);
}

// Appends with a comma in front, so two ids read ",a,b".
void JexAchievementManager::SaveReviewID(const std::string& id) {
  JexStore::SetString(REVIEW_IDS, JexStore::GetString(REVIEW_IDS, "") + "," + id);
}

// Once a first day is counted, a date equal to the stored one changes nothing; another date, even
// an earlier one, adds a day.
void JexAchievementManager::CountActiveDay(const std::string& date) {
  if (JexStore::GetInt(ACTIVE_DAY, 0) == 0) {
    JexStore::SetInt(ACTIVE_DAY, 1);
  } else if (date == JexStore::GetString(LAST_DATE, "0000-00-00")) {
    return;
  } else {
    JexBase::Log("date has updated and reset some achieve");
    JexStore::AddInt(ACTIVE_DAY, 1);
  }
  JexStore::SetString(LAST_DATE, date);
  JexStore::Save();
}

std::string JexAchievementManager::DateOf(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace JexNS
