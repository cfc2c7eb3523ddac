/*
 * Adds up requests, latencies and accepted amounts in memory and renders them as one text page for
 * a scrape. Record and AddAccepted update maps under a single mutex, and Text holds that mutex for
 * the whole rendering, so a page never shows half of an update. A currency is checked against the
 * set from SetCurrencies at the moment it is counted, so a later change of the set leaves earlier
 * totals where they are.
 */
#include "metrics.h"

#include <cmath>
#include <sstream>

#include "platform/core/decimal_text.h"

namespace redeemserver {
namespace {

// Label values: backslash, quote and line break escaped.
std::string Label(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string Number(double value) { return platform::DecimalText::Shortest(value); }

}  // namespace

void Metrics::SetCurrencies(std::set<std::string> known) {
  std::lock_guard lock(_mutex);
  _currencies = std::move(known);
}

void Metrics::Record(const std::string& endpoint, const std::string& outcome, double seconds) {
  std::lock_guard lock(_mutex);
  _requests[{endpoint, outcome}]++;
  Histogram& h = _latency[endpoint];
  // Bounds are inclusive: 0.005 s stops at the third bucket, 0.006 s goes on to the fourth. A
  // request slower than 5 s lands in no bucket and shows only in count and sum.
  size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  if (bucket < kBuckets.size()) h.counts[bucket]++;
  h.count++;
  h.sum += seconds;
}

void Metrics::AddAccepted(const std::string& currency, double value) {
  if (!std::isfinite(value)) return;  // one such value would leave the sum infinite for good
  std::lock_guard lock(_mutex);
  // Until SetCurrencies has been called the set is empty, so every currency is counted as "other".
  auto& [count, sum] = _accepted[_currencies.contains(currency) ? currency : "other"];
  count++;
  sum += value;
}

std::string Metrics::Text() const {
  std::lock_guard lock(_mutex);
  std::ostringstream out;
  out << "# HELP redeem_requests_total Requests answered, by endpoint and outcome.\n"
         "# TYPE redeem_requests_total counter\n";
  for (const auto& [key, count] : _requests)
    out << "redeem_requests_total{endpoint=\"" << Label(key.first) << "\",outcome=\"" << Label(key.second)
        << "\"} " << count << "\n";
  out << "# HELP redeem_request_duration_seconds Time from a request's arrival to its answer.\n"
         "# TYPE redeem_request_duration_seconds histogram\n";
  for (const auto& [endpoint, h] : _latency) {
    const std::string name = "redeem_request_duration_seconds";
    const std::string labels = "endpoint=\"" + Label(endpoint) + "\"";
    uint64_t cumulative = 0;
    for (size_t b = 0; b < kBuckets.size(); ++b) {
      // The format wants each le line to include the smaller buckets: stored counts of 2, 1, 0 are
      // written as 2, 3, 3.
      cumulative += h.counts[b];
      out << name << "_bucket{" << labels << ",le=\"" << Number(kBuckets[b]) << "\"} " << cumulative << "\n";
    }
    // Taken from count, not from the running sum, because the requests beyond the last bound are
    // only counted there.
    out << name << "_bucket{" << labels << ",le=\"+Inf\"} " << h.count << "\n";
    out << name << "_sum{" << labels << "} " << Number(h.sum) << "\n";
    out << name << "_count{" << labels << "} " << h.count << "\n";
  }
  out << "# HELP redeem_accepted_submissions_total Submissions accepted, by item currency.\n"
         "# TYPE redeem_accepted_submissions_total counter\n";
  for (const auto& [currency, totals] : _accepted)
    out << "redeem_accepted_submissions_total{currency=\"" << Label(currency) << "\"} " << totals.first
        << "\n";
  out << "# HELP redeem_accepted_value_total Item value of the accepted submissions, by item currency.\n"
         "# TYPE redeem_accepted_value_total counter\n";
  for (const auto& [currency, totals] : _accepted)
    out << "redeem_accepted_value_total{currency=\"" << Label(currency) << "\"} " << Number(totals.second)
        << "\n";
  return out.str();
}

}  // namespace redeemserver
