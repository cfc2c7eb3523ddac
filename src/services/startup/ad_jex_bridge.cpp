/*
 * Forwards both calls to whichever advert bridge is current at that moment, and keeps no state
 * itself.
 */
#include "services/startup/ad_jex_bridge.h"

#include "platform/ads/ad_bridge.h"

namespace Velnora {

bool AdJexBridge::IsDebug() const { return platform::AdBridge::Current().IsDebug(); }

void AdJexBridge::UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) {
  platform::AdBridge::Current().UploadLog(eventName, params);
}

}  // namespace Velnora
