#pragma once
// Events of an interstitial advert, delivered by the advert bridge on the main thread.
#include "platform/ads/ad_info.h"

namespace platform {

class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void OnInterstitialAdShow(const AdInfo& info) = 0;
  virtual void OnInterstitialAdClose(const AdInfo& info) = 0;
  virtual void OnInterstitialAdClick(const AdInfo& info) = 0;
};

}  // namespace platform
