/*
 * Holds one process-wide bridge, created as the default on first use. Installing another destroys
 * the previous one, so a reference from Current must not be kept across Install.
 */
#include "redeem/jex_bridge.h"

#include "platform/core/log.h"

namespace JexNS {
namespace {

std::unique_ptr<JexBridge>& Slot() {
  static std::unique_ptr<JexBridge> bridge = std::make_unique<JexBridge>();
  return bridge;
}

}  // namespace

void JexBridge::UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) {
  std::string line = "jex: event " + eventName;
  for (const auto& [key, value] : params) line.append(" ").append(key).append("=").append(value);
  platform::Log::Debug(line);
}

JexBridge& JexBridge::Current() { return *Slot(); }

void JexBridge::Install(std::unique_ptr<JexBridge> bridge) {
  // Null becomes a default bridge, so the slot is never left empty.
  Slot() = bridge ? std::move(bridge) : std::make_unique<JexBridge>();
}

}  // namespace JexNS
