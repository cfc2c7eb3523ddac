#pragma once
// Events of a rewarded advert, delivered by the advert bridge on the main thread.
#include <string>

#include "platform/ads/ad_info.h"

namespace platform {

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnRewardedVideoAdPlayStart(const AdInfo& info) = 0;
  virtual void OnRewardedVideoAdPlayFail(const AdInfo& info, int code, const std::string& message) = 0;
  virtual void OnRewardedVideoAdPlayClicked(const AdInfo& info) = 0;
  virtual void OnReward(const AdInfo& info) = 0;
  virtual void OnRewardedVideoAdClosed(const AdInfo& info) = 0;
};

}  // namespace platform
