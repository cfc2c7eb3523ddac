#pragma once
// The records the server keeps: a redemption submission with the operator's decision on it, and one
// line of the operator's audit trail.
#include <cstdint>
#include <optional>
#include <string>

namespace redeemserver {

// Every stored submission was accepted on the wire; the operator then pays or refuses it.
enum class SubmissionStatus { Pending, Paid, Refused };
const char* SubmissionStatusName(SubmissionStatus status);
std::optional<SubmissionStatus> ParseSubmissionStatus(const std::string& name);

struct Submission {
  std::string reviewId;
  std::string gameId;
  std::string deviceId;
  std::string itemName;
  std::string itemCurrency;
  double itemValue = 0;
  double amount = 0;
  std::string email;
  std::string account;
  std::string achievement;  // the achievement record as JSON text
  int64_t createdSeconds = 0;
  SubmissionStatus status = SubmissionStatus::Pending;
  std::string reason;          // the operator's reason for the decision
  int64_t decidedSeconds = 0;  // 0 while pending
  std::string decidedBy;
};

struct AuditEntry {
  int64_t atSeconds = 0;
  std::string operatorName;
  std::string action;    // "list", "mark-paid", "mark-refused", "export", "put-config", …
  std::string reviewId;  // the submission acted on, if one
  std::string detail;
  std::string address = "";  // where the operator acted from: a console peer, or "terminal"
};

}  // namespace redeemserver
