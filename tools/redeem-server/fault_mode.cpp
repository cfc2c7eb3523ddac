/*
 * Translates fault names to modes and back; a new mode needs a line in both functions.
 */
#include "fault_mode.h"

namespace redeemserver {

std::optional<FaultMode> ParseFaultMode(const std::string& name) {
  if (name == "none") return FaultMode::None;
  if (name == "http500") return FaultMode::Http500;
  if (name == "slow") return FaultMode::Slow;
  if (name == "garbage") return FaultMode::Garbage;
  if (name == "refuse") return FaultMode::Refuse;
  // An empty result marks an unknown name, which callers can tell from the valid name "none".
  return std::nullopt;
}

const char* FaultModeName(FaultMode mode) {
  switch (mode) {
    case FaultMode::Http500: return "http500";
    case FaultMode::Slow: return "slow";
    case FaultMode::Garbage: return "garbage";
    case FaultMode::Refuse: return "refuse";
    case FaultMode::None: break;
  }
  return "none";
}

}  // namespace redeemserver
