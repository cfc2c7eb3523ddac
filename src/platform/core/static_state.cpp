#include "platform/core/static_state.h"

#include <utility>

namespace platform {
namespace {

// Built on first use: registrations run while static objects are initialised, in no set order.
std::vector<std::pair<std::string, StaticState::Reset>>& Registry() {
  static std::vector<std::pair<std::string, StaticState::Reset>> registry;
  return registry;
}

}  // namespace

bool StaticState::Register(const char* owner, Reset reset) {
  Registry().emplace_back(owner, reset);
  return true;
}

void StaticState::ResetAll() {
  for (const auto& entry : Registry()) entry.second();
}

std::vector<std::string> StaticState::Owners() {
  std::vector<std::string> owners;
  for (const auto& entry : Registry()) owners.push_back(entry.first);
  return owners;
}

}  // namespace platform
