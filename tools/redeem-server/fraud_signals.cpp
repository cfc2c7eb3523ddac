/*
 * Turns one stored submission into a list of warnings: For asks the store for counts and totals
 * around that submission and compares each with a threshold. The constructor settles the
 * thresholds once, so a changed setting takes effect only in a new object. The store is held by
 * reference and must outlive this object.
 */
#include "fraud_signals.h"

#include <cmath>

#include "admin_command.h"
#include "console_store.h"

namespace redeemserver {
namespace {

constexpr int64_t kDay = 86400;

// Rounds down to midnight UTC. The second remainder keeps times before 1970 right: -1 gives -1 -
// 86399 = -86400, where a plain % would give 0.
int64_t DayStart(int64_t seconds) { return seconds - ((seconds % kDay) + kDay) % kDay; }

}  // namespace

const std::vector<FraudSignals::Threshold>& FraudSignals::Thresholds() {
  // The names are also the keys of the stored settings and of Value, so renaming one here sends
  // its stored value back to the default.
  static const std::vector<Threshold> thresholds = {
      {"shared_account_devices", "one payout account on at least this many devices", 3, 2, 1000},
      {"device_daily_total", "one device asks for more than this in one currency on a UTC day", 500, 0, 1e9},
      {"burst_count", "this many submissions from one device within burst_seconds", 3, 2, 1000},
      {"burst_seconds", "the window of a burst, in seconds", 600, 1, 86400 * 30},
      {"identical_seconds", "the same account, item and value again within this many seconds", 86400, 1,
       86400 * 365},
      {"just_under_margin", "a value within this share below an item's price (0.05: 5 %)", 0.05, 0.001, 0.5},
      {"just_under_devices", "that many devices on one day asking for such values", 3, 2, 1000},
  };
  return thresholds;
}

const FraudSignals::Threshold* FraudSignals::FindThreshold(const std::string& name) {
  for (const Threshold& t : Thresholds())
    if (name == t.name) return &t;
  return nullptr;
}

FraudSignals::FraudSignals(ConsoleStore& store, const std::map<std::string, double>& stored,
                           std::vector<CatalogueItem> catalogue)
    : _store(store), _catalogue(std::move(catalogue)) {
  // Walks the table, not `stored`, so a stored entry whose name is not in the table is ignored.
  for (const Threshold& t : Thresholds()) {
    auto found = stored.find(t.name);
    _values[t.name] = found != stored.end() ? found->second : t.byDefault;
  }
}

double FraudSignals::Value(const std::string& name) const {
  auto found = _values.find(name);
  // An unknown name reads as 0, and a count compared with >= 0 passes every time, so the names
  // used in For must match the table exactly.
  return found != _values.end() ? found->second : 0;
}

std::vector<Signal> FraudSignals::For(const StoredSubmission& row) const {
  const Submission& s = row.submission;
  std::vector<Signal> signals;
  if (!s.account.empty() || !s.email.empty()) {
    int64_t devices = _store.AccountDevices(s);
    if (devices >= static_cast<int64_t>(Value("shared_account_devices")))
      signals.push_back(
          {"shared account", "the payout account is used on " + std::to_string(devices) + " devices"});
  }
  const int64_t day = DayStart(s.createdSeconds);
  double total = _store.DeviceDayTotal(s, day);
  // Strictly more: at the default, a total of 500 gives no warning and 500.01 does.
  if (total > Value("device_daily_total"))
    signals.push_back({"daily total", "the device asked for " + AdminCommand::Money(total) + " " +
                                          s.itemCurrency + " that day"});
  const auto window = static_cast<int64_t>(Value("burst_seconds"));
  // This window only looks back from the submission, so later ones do not add to its burst.
  int64_t burst = _store.DeviceSubmissionsBetween(s.deviceId, s.createdSeconds - window, s.createdSeconds);
  if (burst >= static_cast<int64_t>(Value("burst_count")))
    signals.push_back({"burst", std::to_string(burst) + " submissions from the device within " +
                                    std::to_string(window) + " s"});
  const auto identicalWindow = static_cast<int64_t>(Value("identical_seconds"));
  // Looks both ways, so the earlier of two matching submissions is marked too once the later one
  // is stored.
  int64_t identical = _store.IdenticalBetween(row, s.createdSeconds - identicalWindow,
                                              s.createdSeconds + identicalWindow);
  if (identical > 0)
    signals.push_back({"identical", std::to_string(identical) +
                                        " other submission(s) with the same account, item and value"});
  const double margin = Value("just_under_margin");
  for (const CatalogueItem& item : _catalogue) {
    const double low = item.value * (1 - margin);
    // With a price of 100 and a margin of 0.05, low is 95: values from 95 up to but not including
    // 100 go on to the device count.
    if (item.currency != s.itemCurrency || s.itemValue < low || s.itemValue >= item.value) continue;
    int64_t devices = _store.DevicesWithValueBetween(s.itemCurrency, low, item.value, day, day + kDay);
    if (devices >= static_cast<int64_t>(Value("just_under_devices"))) {
      signals.push_back({"just under", std::to_string(devices) + " devices asked that day for just under " +
                                           AdminCommand::Money(item.value) + " " + item.currency});
      // One such badge is enough, even when the value lies just under the prices of several items.
      break;
    }
  }
  return signals;
}

}  // namespace redeemserver
