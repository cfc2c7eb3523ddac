/*
 * Passes advert requests on to the facade's policy and ties rewarded outcomes to the lifetime of
 * the screen that asked. Without a policy it answers the caller itself, inside the call.
 */
#include "rewards/reward_ads.h"

#include <utility>

#include "services/ads/c_ad.h"
#include "util/log_utility.h"

namespace Velnora {
namespace {

// The lifetime is tested when the outcome arrives, not when the request is made.
RewardAds::Done Bound(RewardAds::Done action, platform::Lifetime owner) {
  return [action = std::move(action), owner] {
    if (owner.Alive() && action) action();
  };
}

void Log(const std::string& text) { LogUtility::instance.Log("<Velnora>  RewardAds " + text); }

}  // namespace

void RewardAds::ShowRewardAd(const std::string& scenes, const std::string& position, Done success, Done skip,
                             Done noAd, platform::Lifetime owner) {
  auto& facade = Ad::CAd::instance();
  if (!facade.ad) {
    Log("no advert policy for " + scenes + " " + position);
    // Runs before ShowRewardAd returns, so callers must have set their waiting state beforehand.
    if (owner.Alive() && noAd) noAd();
    return;
  }
  facade.ad->ShowRewardAd(scenes, position, Bound(std::move(success), owner), Bound(std::move(skip), owner),
                          Bound(std::move(noAd), owner));
}

void RewardAds::ShowInterstitialAd(const std::string& scenes, const std::string& position, Done closed) {
  auto& facade = Ad::CAd::instance();
  if (!facade.ad) {
    Log("no advert policy for the interstitial " + scenes + " " + position);
    if (closed) closed();
    return;
  }
  // Gives the policy a callable function even when the caller passed none.
  if (!closed) closed = [] {};
  facade.ad->ShowInterstitialAd(scenes, position, std::move(closed));
}

}  // namespace Velnora
