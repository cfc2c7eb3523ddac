#pragma once
// The reward screens' adverts through the advert facade: a rewarded advert whose outcome a screen
// waits for, and the interstitial shown when an offer is turned down. Without an advert policy a
// rewarded request ends as "no advert" and an interstitial request ends at once, both logged. The
// app hands the rewarded request to the cash-out module too, so every reward asks the same way.
#include <functional>
#include <string>

#include "platform/engine/lifetime.h"

namespace Velnora {

class RewardAds {
 public:
  using Done = std::function<void()>;

  // Exactly one of the three runs, and none once `owner` has gone.
  static void ShowRewardAd(const std::string& scenes, const std::string& position, Done success, Done skip,
                           Done noAd, platform::Lifetime owner = {});
  // `closed` runs when the interstitial has ended or none could be shown.
  static void ShowInterstitialAd(const std::string& scenes, const std::string& position,
                                 Done closed = nullptr);
};

}  // namespace Velnora
