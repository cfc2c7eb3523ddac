#pragma once
// What the redeem client needs from the advert bridge: its debug flag and its event log.
// The advert layer installs the real bridge; until then the default keeps the debug log on and
// writes uploaded events to the log.
#include <map>
#include <memory>
#include <string>

namespace JexNS {

class JexBridge {
 public:
  virtual ~JexBridge() = default;
  virtual bool IsDebug() const { return true; }
  // An event with string parameters for the bridge's event log ("jex_open", "jex_status").
  virtual void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params);

  static JexBridge& Current();
  static void Install(std::unique_ptr<JexBridge> bridge);
};

}  // namespace JexNS
