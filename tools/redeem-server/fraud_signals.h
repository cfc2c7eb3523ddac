#pragma once
// The warnings shown beside a submission, each computed on the store with a threshold the admins
// set: one payout account on several devices, a device over its daily total, a burst from one
// device, identical submissions, and values just under an item's price from many devices.
#include <map>
#include <string>
#include <vector>

namespace redeemserver {

class ConsoleStore;
struct StoredSubmission;

struct Signal {
  std::string code;  // short name shown as a badge
  std::string text;  // what it means for this submission
};

// An item the configuration document offers: its currency and price.
struct CatalogueItem {
  std::string currency;
  double value = 0;
};

class FraudSignals {
 public:
  struct Threshold {
    const char* name;
    const char* meaning;
    double byDefault;
    double lowest;
    double highest;
  };
  static const std::vector<Threshold>& Thresholds();
  static const Threshold* FindThreshold(const std::string& name);

  // `stored`: the thresholds kept in the database (others take their defaults).
  FraudSignals(ConsoleStore& store, const std::map<std::string, double>& stored,
               std::vector<CatalogueItem> catalogue);

  double Value(const std::string& name) const;
  std::vector<Signal> For(const StoredSubmission& row) const;

 private:
  ConsoleStore& _store;
  std::map<std::string, double> _values;
  std::vector<CatalogueItem> _catalogue;
};

}  // namespace redeemserver
