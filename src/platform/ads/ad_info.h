#pragma once
// The callback record the advert bridge hands with each listener event.
#include <cstdint>
#include <string>

namespace platform {

struct AdInfo {
  std::string adUnitId;
  // The show this event belongs to, as answered by AdBridge::ShowRewardedVideo / ShowInterstitial
  // (0 for banner events). Lets a listener drop the late events of an advert it no longer waits for.
  uint64_t showId = 0;
};

}  // namespace platform
