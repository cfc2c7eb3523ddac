#pragma once
// The install description sent with the configuration request.
#include <string>

namespace JexNS {

struct InitInfo {
  std::string gameId;
  std::string system = "android";
  std::string idfa;
  std::string appVersion;
  std::string deviceId;
  std::string channel;
  std::string packageName;
};

}  // namespace JexNS
