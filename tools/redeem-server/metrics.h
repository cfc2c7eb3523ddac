#pragma once
// The server's own counts for a Prometheus scrape: requests by endpoint and outcome, a latency
// histogram per endpoint and the accepted amounts by currency. Per instance; safe from any thread.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace redeemserver {

class Metrics {
 public:
  // Upper bounds of the latency buckets in seconds (+Inf follows).
  static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1,    2.5,   5};

  // Currencies outside `known` are counted as "other", so clients cannot grow the label set.
  void SetCurrencies(std::set<std::string> known);
  void Record(const std::string& endpoint, const std::string& outcome, double seconds);
  void AddAccepted(const std::string& currency, double value);
  // The text exposition format (version 0.0.4).
  std::string Text() const;

 private:
  struct Histogram {
    std::array<uint64_t, kBuckets.size()> counts{};  // per bucket, not cumulative
    uint64_t count = 0;
    double sum = 0;
  };

  mutable std::mutex _mutex;
  std::set<std::string> _currencies;
  std::map<std::pair<std::string, std::string>, uint64_t> _requests;
  std::map<std::string, Histogram> _latency;
  std::map<std::string, std::pair<uint64_t, double>> _accepted;  // currency -> count, sum
};

}  // namespace redeemserver
