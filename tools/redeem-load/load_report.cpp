/*
 * Tallies the answers of a load run and prints the outcome. Record takes one answer at a time,
 * updates the counts, latencies, refusal messages and device records, and raises a fault where the
 * answer does not fit its submission kind. Finish sorts the latencies, which LatencyMs depends on,
 * so it has to come before percentiles are read or Print is called. Faults added from outside
 * through AddFault land in the same map that Print lists.
 */
#include "load_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace redeemload {
namespace {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Accepted: return "accepted";
    case Outcome::Refused: return "refused";
    case Outcome::HttpError: return "http error";
    case Outcome::NoAnswer: return "no answer";
    case Outcome::BadAnswer: return "bad answer";
  }
  return "?";
}

}  // namespace

void LoadReport::Record(SubmissionKind kind, const std::string& deviceId, const Answer& answer,
                        double milliseconds) {
  // The enum values index the table directly, so kSubmissionKinds and kOutcomes must grow with
  // their enums.
  _counts[static_cast<int>(kind)][static_cast<int>(answer.outcome)]++;
  _latencies.push_back(milliseconds);
  // Without a usable answer the kind does not matter: it is a fault, and the early return keeps it
  // out of the device's validAnswered.
  if (answer.outcome == Outcome::NoAnswer || answer.outcome == Outcome::BadAnswer)
    return AddFault(std::string(OutcomeName(answer.outcome)),
                    SubmissionKindName(kind) + std::string(": ") + answer.detail);
  if (answer.outcome == Outcome::Refused) _refusals[answer.detail]++;
  // For an invalid kind a refusal or an HTTP error is the expected result. Returning here keeps
  // these submissions out of the device records, which hold valid ones.
  if (kind != SubmissionKind::Valid) {
    if (answer.outcome == Outcome::Accepted)
      AddFault("invalid submission accepted", SubmissionKindName(kind) + std::string(" from ") + deviceId);
    return;
  }
  if (answer.outcome == Outcome::HttpError)
    return AddFault("valid submission failed", deviceId + ": " + answer.detail);
  Device& device = _devices[deviceId];
  device.validAnswered++;
  if (answer.outcome != Outcome::Accepted) return;
  device.reviewIds.push_back(answer.reviewId);
  // The set spans all devices, and insert reports false for an id it already holds. Empty ids are
  // left out, since two of them would look like a repeat.
  if (!answer.reviewId.empty() && !_reviewIds.insert(answer.reviewId).second)
    AddFault("review id given twice", answer.reviewId);
}

void LoadReport::AddFault(const std::string& category, const std::string& example) {
  // A new category starts at count 0 with an empty text, so the example is set once and later ones
  // only raise the count.
  auto& [count, first] = _faults[category];
  if (count++ == 0) first = example;
}

void LoadReport::Finish(double elapsedSeconds) {
  _elapsedSeconds = elapsedSeconds;
  std::sort(_latencies.begin(), _latencies.end());
}

int LoadReport::Count(SubmissionKind kind, Outcome outcome) const {
  return _counts[static_cast<int>(kind)][static_cast<int>(outcome)];
}

int LoadReport::Accepted() const { return Count(SubmissionKind::Valid, Outcome::Accepted); }

double LoadReport::LatencyMs(double percentile) const {
  if (_latencies.empty()) return 0;
  // With 5 latencies p50 gives ceil(2.5) = 3, the third smallest at index 2. The clamp lifts the
  // rank 0 of percentile 0 to 1 and holds percentiles above 100 at the maximum.
  auto rank = static_cast<size_t>(std::ceil(percentile / 100.0 * static_cast<double>(_latencies.size())));
  return _latencies[std::clamp<size_t>(rank, 1, _latencies.size()) - 1];
}

double LoadReport::RequestsPerSecond() const {
  return _elapsedSeconds > 0 ? static_cast<double>(_latencies.size()) / _elapsedSeconds : 0;
}

int LoadReport::FaultCount(const std::string& category) const {
  auto it = _faults.find(category);
  return it == _faults.end() ? 0 : it->second.first;
}

void LoadReport::Print(std::ostream& out) const {
  out << std::fixed << std::setprecision(1);
  out << "requests " << Requests() << " in " << _elapsedSeconds << " s: " << RequestsPerSecond()
      << " req/s\n";
  out << std::setprecision(2) << "latency ms: p50 " << LatencyMs(50) << ", p90 " << LatencyMs(90) << ", p99 "
      << LatencyMs(99) << ", max " << LatencyMs(100) << "\n";
  for (int k = 0; k < kSubmissionKinds; ++k) {
    int total = 0;
    for (int count : _counts[k]) total += count;
    if (total == 0) continue;
    out << "  " << SubmissionKindName(static_cast<SubmissionKind>(k)) << " " << total << ":";
    for (int o = 0; o < kOutcomes; ++o)
      if (_counts[k][o] > 0) out << " " << OutcomeName(static_cast<Outcome>(o)) << " " << _counts[k][o];
    out << "\n";
  }
  if (!_refusals.empty()) {
    out << "refusals:";
    for (const auto& [message, count] : _refusals) out << " \"" << message << "\" " << count;
    out << "\n";
  }
  out << "devices " << _devices.size() << ", accepted " << Accepted();
  if (_databaseRows) out << ", stored rows " << *_databaseRows;
  out << "\n";
  if (_faults.empty()) {
    out << "faults: none\n";
    return;
  }
  for (const auto& [category, fault] : _faults)
    out << "FAULT " << category << ": " << fault.first << " (first: " << fault.second << ")\n";
}

}  // namespace redeemload
