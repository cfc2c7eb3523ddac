#pragma once
// The columns a stored submission is read from, in the order every store selects them, and the one
// reading of such a row into a Submission. Each store reaches its cells its own way: `text`,
// `integer` and `real` answer the cell of the row's column n of these.
#include <string>

#include "submission.h"

namespace redeemserver {

inline constexpr const char* kSubmissionColumns =
    "review_id, game_id, device_id, item_name, item_currency, item_value, amount, email, account,"
    " achievement, created, status, reason, decided, decided_by";

template <typename Text, typename Integer, typename Real>
Submission SubmissionOf(const Text& text, const Integer& integer, const Real& real) {
  Submission s;
  s.reviewId = text(0);
  s.gameId = text(1);
  s.deviceId = text(2);
  s.itemName = text(3);
  s.itemCurrency = text(4);
  s.itemValue = real(5);
  s.amount = real(6);
  s.email = text(7);
  s.account = text(8);
  s.achievement = text(9);
  s.createdSeconds = integer(10);
  s.status = ParseSubmissionStatus(text(11)).value_or(SubmissionStatus::Pending);
  s.reason = text(12);
  s.decidedSeconds = integer(13);
  s.decidedBy = text(14);
  return s;
}

}  // namespace redeemserver
