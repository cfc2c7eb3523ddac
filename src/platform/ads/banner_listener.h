#pragma once
// Events of the banner, delivered by the advert bridge on the main thread.
#include "platform/ads/ad_info.h"

namespace platform {

class BannerListener {
 public:
  virtual ~BannerListener() = default;
  virtual void OnBannerAdImpression(const AdInfo& info) = 0;
  virtual void OnBannerAdClick(const AdInfo& info) = 0;
};

}  // namespace platform
