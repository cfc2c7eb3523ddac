#pragma once
// Faults the reference server can be told to act out, for testing the client's failure paths.
#include <optional>
#include <string>

namespace redeemserver {

enum class FaultMode {
  None,
  Http500,  // every endpoint answers 500
  Slow,     // every answer is delayed (longer than the client's time-outs by default)
  Garbage,  // answers that are neither Base64 nor JSON
  Refuse,   // configuration isSuccess false, every submission refused
};

std::optional<FaultMode> ParseFaultMode(const std::string& name);
const char* FaultModeName(FaultMode mode);

}  // namespace redeemserver
