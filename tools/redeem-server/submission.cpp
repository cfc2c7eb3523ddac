#include "submission.h"

namespace redeemserver {

const char* SubmissionStatusName(SubmissionStatus status) {
  switch (status) {
    case SubmissionStatus::Paid: return "paid";
    case SubmissionStatus::Refused: return "refused";
    case SubmissionStatus::Pending: break;
  }
  return "pending";
}

std::optional<SubmissionStatus> ParseSubmissionStatus(const std::string& name) {
  if (name == "pending") return SubmissionStatus::Pending;
  if (name == "paid") return SubmissionStatus::Paid;
  if (name == "refused") return SubmissionStatus::Refused;
  return std::nullopt;
}

}  // namespace redeemserver
