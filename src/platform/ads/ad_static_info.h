#pragma once
// The device and app record the advert bridge hands over: a JSON object of fifteen text fields.
#include <string>

namespace platform {

struct AdStaticInfo {
  std::string gameName;
  std::string pn;  // the app's package name
  std::string appVersion;
  std::string deviceid;
  std::string platform;
  std::string idfa;  // the advertising identifier
  std::string uid;
  std::string sessionId;
  std::string idfv;
  std::string android_id;
  std::string band;
  std::string model;
  std::string deviceName;
  std::string systemVersion;
  std::string network;

  // A missing field, a field that is not text, or text that is not a JSON object leave "" (logged).
  static AdStaticInfo FromJson(const std::string& text);
  std::string ToJson() const;
};

}  // namespace platform
