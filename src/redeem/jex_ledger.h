#pragma once
// Every change of every balance of the redeem store ("PayPal", "Amazon", "iPhone12" and any other
// currency), appended beside the balances with its time, amount, cause and id. A balance changes
// only here, in one store transaction with its entry and with the caller's record of what it was
// for (the claimed day, the taken task, the accepted review), so that an app ended at any moment
// has either all of them or none. The entries live under "Ledger_", outside "JEX_": they are not
// among the values the client reports to the server.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "redeem/coin_rule.h"

namespace JexNS {

// What a money move was for; parts that do not apply stay empty.
struct LedgerCause {
  std::string event;  // the reward event ("SignPP", "TaskiP1", ...) or "cash_out"
  std::string item;   // the redemption item, task or step
  std::string day;    // the claimed day
  std::string order;  // the order or the accepted review
};

struct LedgerEntry {
  int64_t id = 0;
  int64_t time = 0;  // seconds since 1970, the redeem client's clock
  std::string currency;
  float amount = 0.0f;  // below 0 for a charge
  LedgerCause cause;
};

class JexLedger {
 public:
  static constexpr const char* COUNT_KEY = "Ledger_count";
  static constexpr const char* ENTRY_PREFIX = "Ledger_";
  static constexpr const char* OPENING = "opening";
  using Record = std::function<void()>;

  // Adds `value` to the balance of `currency` (and to its random-reward total for a `Rand` rule),
  // appends the entry and runs `record`, in one store transaction. False when the store could not
  // commit it now (it keeps the changes and retries them; the credit stands in this run).
  static bool Credit(const std::string& currency, float value, CoinRuleType type, const LedgerCause& cause,
                     const Record& record = nullptr);
  // Takes `value` off the balance of `currency` (the random-reward total too, never below 0), with
  // its entry and `record`, in one store transaction.
  static bool Debit(const std::string& currency, float value, const LedgerCause& cause,
                    const Record& record = nullptr);

  static std::vector<LedgerEntry> Entries();
  // The entries of `currency` added up in the order the balance took them.
  static float Sum(const std::string& currency);
  // Every currency with a stored balance or an entry.
  static std::vector<std::string> Currencies();
  // Each balance against its ledger's sum; logs a warning for every one that differs and returns
  // those currencies. A store kept before the ledger existed first gets one opening entry per
  // balance.
  static std::vector<std::string> CheckBalances();

 private:
  static void Append(const std::string& currency, float amount, const LedgerCause& cause);
  static void OpenOlderStore();
  static float Sum(const std::vector<LedgerEntry>& entries, const std::string& currency);
  static std::vector<std::string> Currencies(const std::vector<LedgerEntry>& entries);
};

}  // namespace JexNS
