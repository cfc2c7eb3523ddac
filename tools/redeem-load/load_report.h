#pragma once
// What a load run saw: every answer by submission kind, latencies, each device's accepted review ids,
// and the faults found (by the answers themselves, and later by LoadCheck).
#include <array>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "submission_maker.h"

namespace redeemload {

enum class Outcome {
  Accepted,   // isSuccess true with a review id and a timestamp
  Refused,    // isSuccess false
  HttpError,  // an error status
  NoAnswer,   // time-out, refused or dropped connection
  BadAnswer,  // an answer the game's client could not use
};
constexpr int kOutcomes = 5;

struct Answer {
  Outcome outcome = Outcome::NoAnswer;
  std::string reviewId;  // accepted: the id (empty when the server sent null)
  std::string detail;    // refused: the server's message; otherwise what went wrong
};

class LoadReport {
 public:
  struct Device {
    int validAnswered = 0;               // valid submissions accepted or refused
    std::vector<std::string> reviewIds;  // in the order they were accepted
  };

  void AddDevice(const std::string& deviceId) { _devices[deviceId]; }
  void Record(SubmissionKind kind, const std::string& deviceId, const Answer& answer, double milliseconds);
  // Counts a fault under `category`, keeping the first example.
  void AddFault(const std::string& category, const std::string& example);
  void SetDatabaseRows(int rows) { _databaseRows = rows; }
  // Ends the run: the span from the first request to the last answer.
  void Finish(double elapsedSeconds);

  const std::map<std::string, Device>& Devices() const { return _devices; }
  int Count(SubmissionKind kind, Outcome outcome) const;
  size_t Requests() const { return _latencies.size(); }
  int Accepted() const;
  // Nearest-rank percentile of the latencies in milliseconds (after Finish); 0 without requests.
  double LatencyMs(double percentile) const;
  double RequestsPerSecond() const;
  bool Clean() const { return _faults.empty(); }
  int FaultCount(const std::string& category) const;
  void Print(std::ostream& out) const;

 private:
  std::map<std::string, Device> _devices;
  std::array<std::array<int, kOutcomes>, kSubmissionKinds> _counts{};
  std::map<std::string, int> _refusals;
  std::set<std::string> _reviewIds;
  std::vector<double> _latencies;
  std::map<std::string, std::pair<int, std::string>> _faults;
  std::optional<int> _databaseRows;
  double _elapsedSeconds = 0;
};

}  // namespace redeemload
