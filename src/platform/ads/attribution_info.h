#pragma once
// The install attribution the advert bridge reports once per run.
#include <string>

namespace platform {

struct AttributionInfo {
  std::string network;  // the install channel, e.g. "organic"
  std::string campaign;
};

}  // namespace platform
