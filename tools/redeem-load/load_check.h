#pragma once
// The checks after a load run: the per-device limit, and the server's record (SQLite file or
// PostgreSQL database) against the answers the run saw.
#include <string>

#include "load_report.h"

namespace redeemload {

class LoadCheck {
 public:
  // Each device must have exactly min(perDevice, valid submissions answered) accepted: more breaks the
  // limit, fewer refused a submission the limit allowed.
  static void Limits(LoadReport& report, int perDevice);
  // Every accepted review id is stored once for its device and nothing else is stored for the run's
  // devices. False (with `error`) when the store cannot be read.
  static bool Database(LoadReport& report, const std::string& target, std::string* error);
};

}  // namespace redeemload
