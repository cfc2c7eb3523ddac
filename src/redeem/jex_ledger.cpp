#include "redeem/jex_ledger.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_clock.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"

namespace JexNS {
namespace {

std::string BalancePrefix() {
  return std::string(JexStore::PREFIX) + JexAchievementManager::CASH_AMOUNT + "_";
}

std::string Text(const JsonValue& entry, const char* name) {
  const JsonValue* value = entry.Find(name);
  const std::string* text = value ? value->AsString() : nullptr;
  return text ? *text : "";
}

int64_t Number(const JsonValue& entry, const char* name) {
  const JsonValue* value = entry.Find(name);
  const int64_t* number = value ? value->AsInt() : nullptr;
  return number ? *number : 0;
}

// Balances are floats: the sum may differ from them by rounding, never by a cent.
bool SameAmount(float balance, float sum) {
  return std::fabs(balance - sum) <= 1e-4f * std::max(1.0f, std::fabs(balance));
}

}  // namespace

bool JexLedger::Credit(const std::string& currency, float value, CoinRuleType type, const LedgerCause& cause,
                       const Record& record) {
  return platform::Prefs().Transaction([&] {
    JexAchievementManager::AddCashWithType(type, currency, value);
    Append(currency, value, cause);
    if (record) record();
  });
}

bool JexLedger::Debit(const std::string& currency, float value, const LedgerCause& cause,
                      const Record& record) {
  return platform::Prefs().Transaction([&] {
    JexAchievementManager::SubCash(currency, value);
    Append(currency, -value, cause);
    if (record) record();
  });
}

void JexLedger::Append(const std::string& currency, float amount, const LedgerCause& cause) {
  auto& prefs = platform::Prefs();
  const int id = prefs.GetInt(COUNT_KEY, 0) + 1;
  JsonMap entry;
  entry.Set("id", id);
  entry.Set("time", JexClock::NowSeconds());
  entry.Set("currency", currency);
  entry.Set("amount", JexBase::FloatToStirng(amount));
  entry.Set("event", cause.event);
  entry.Set("item", cause.item);
  entry.Set("day", cause.day);
  entry.Set("order", cause.order);
  prefs.SetString(ENTRY_PREFIX + std::to_string(id), Json::Serialize(JsonValue(std::move(entry))));
  prefs.SetInt(COUNT_KEY, id);
}

std::vector<LedgerEntry> JexLedger::Entries() {
  std::vector<LedgerEntry> entries;
  auto& prefs = platform::Prefs();
  const int count = prefs.GetInt(COUNT_KEY, 0);
  for (int id = 1; id <= count; ++id) {
    const std::string key = ENTRY_PREFIX + std::to_string(id);
    JsonValue read = Json::Deserialize(prefs.GetString(key, ""));
    auto amount = JexBase::ParseFiniteFloat(Text(read, "amount"));
    if (!read.AsMap() || !amount) {
      platform::Log::Warn("ledger: entry " + key + " is missing or unreadable");
      continue;
    }
    LedgerEntry& entry = entries.emplace_back();
    entry.id = Number(read, "id");
    entry.time = Number(read, "time");
    entry.currency = Text(read, "currency");
    entry.amount = *amount;
    entry.cause = {Text(read, "event"), Text(read, "item"), Text(read, "day"), Text(read, "order")};
  }
  return entries;
}

float JexLedger::Sum(const std::string& currency) { return Sum(Entries(), currency); }

float JexLedger::Sum(const std::vector<LedgerEntry>& entries, const std::string& currency) {
  float sum = 0.0f;
  for (const LedgerEntry& entry : entries)
    if (entry.currency == currency) sum += entry.amount;
  return sum;
}

std::vector<std::string> JexLedger::Currencies() { return Currencies(Entries()); }

std::vector<std::string> JexLedger::Currencies(const std::vector<LedgerEntry>& entries) {
  std::vector<std::string> currencies;
  auto add = [&currencies](const std::string& currency) {
    if (std::find(currencies.begin(), currencies.end(), currency) == currencies.end())
      currencies.push_back(currency);
  };
  const std::string prefix = BalancePrefix();
  for (const auto& [key, value] : JexStore::GetAll())
    if (key.rfind(prefix, 0) == 0) add(key.substr(prefix.size()));
  for (const LedgerEntry& entry : entries) add(entry.currency);
  return currencies;
}

void JexLedger::OpenOlderStore() {
  auto& prefs = platform::Prefs();
  if (prefs.HasKey(COUNT_KEY)) return;
  prefs.Transaction([&] {
    for (const std::string& currency : Currencies()) {
      const float balance = JexAchievementManager::GetCash(currency);
      if (balance != 0.0f) Append(currency, balance, {OPENING, "", "", ""});
    }
    prefs.SetInt(COUNT_KEY, prefs.GetInt(COUNT_KEY, 0));
  });
}

std::vector<std::string> JexLedger::CheckBalances() {
  OpenOlderStore();
  // The ledger is read once: it grows with every reward, and this runs at every start.
  const std::vector<LedgerEntry> entries = Entries();
  std::vector<std::string> differing;
  for (const std::string& currency : Currencies(entries)) {
    const float balance = JexAchievementManager::GetCash(currency);
    const float sum = Sum(entries, currency);
    if (SameAmount(balance, sum)) continue;
    platform::Log::Warn("ledger: the balance of " + currency + " is " + JexBase::FloatToStirng(balance) +
                        " but its ledger adds up to " + JexBase::FloatToStirng(sum));
    differing.push_back(currency);
  }
  return differing;
}

}  // namespace JexNS
