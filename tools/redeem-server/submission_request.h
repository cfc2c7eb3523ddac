#pragma once
// The submission a client's decrypted request describes (the wire's field names and types), before
// the server's own rules (balance, item, per-device limit) are applied.
#include <optional>
#include <string>

#include "submission.h"

namespace redeemserver {

class SubmissionRequest {
 public:
  // The fields of `plain` (decrypted request text) as a submission without id, time or status;
  // none with `why` when it is no JSON object, lacks a field, has a wrong type or holds a NUL.
  static std::optional<Submission> Read(const std::string& plain, std::string* why);
};

}  // namespace redeemserver
