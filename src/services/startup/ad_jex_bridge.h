#pragma once
// The redeem client's view of the advert bridge: its debug flag and its event log.
#include "redeem/jex_bridge.h"

namespace Velnora {

class AdJexBridge : public JexNS::JexBridge {
 public:
  bool IsDebug() const override;
  void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) override;
};

}  // namespace Velnora
