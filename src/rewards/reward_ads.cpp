#include "rewards/reward_ads.h"

#include <utility>

#include "services/ads/c_ad.h"
#include "util/log_utility.h"
#include "util/tips/tips_view.h"

namespace Velnora {
namespace {

RewardAds::Done Bound(RewardAds::Done action, platform::Lifetime owner) {
  return [action = std::move(action), owner] {
    if (owner.Alive() && action) action();
  };
}

}  // namespace

void RewardAds::ShowRewardAd(const std::string& scenes, const std::string& position, Done success, Done skip,
                             Done noAd, platform::Lifetime owner) {
  auto& facade = Ad::CAd::instance();
  if (!facade.ad) {
    LogUtility::instance.Log("<Velnora>  RewardAds no advert policy for " + scenes + " " + position);
    if (owner.Alive() && noAd) noAd();
    return;
  }
  facade.ad->ShowRewardAd(scenes, position, Bound(std::move(success), owner), Bound(std::move(skip), owner),
                          Bound(std::move(noAd), owner));
}

void RewardAds::ShowInterstitialAd(const std::string& scenes, const std::string& position) {
  auto& facade = Ad::CAd::instance();
  if (!facade.ad) {
    LogUtility::instance.Log("<Velnora>  RewardAds no advert policy for the interstitial " + scenes + " " +
                             position);
    return;
  }
  facade.ad->ShowInterstitialAd(scenes, position, [] {});
}

void RewardAds::ToastSkipped() { ToolUtil::TipsView::Instance()->OpenTipsView("Skip ads, lose rewards."); }
void RewardAds::ToastNoAdvert() {
  ToolUtil::TipsView::Instance()->OpenTipsView("Ad is not ready yet, please try again later.");
}

}  // namespace Velnora
