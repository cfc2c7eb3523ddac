#include "game/support/game_ads.h"

#include "platform/core/log.h"
#include "services/ads/c_ad.h"

namespace {

// The facade's policy, or null (logged) before start-up has made one: then every request is answered
// the way the facade answers when no advert can be shown.
Velnora::Ad::CAdBase* Policy(const char* what) {
  auto& ad = Velnora::Ad::CAd::instance().ad;
  if (!ad) platform::Log::Info(std::string("GameAds: no advert policy yet, ") + what + " not shown");
  return ad.get();
}

}  // namespace

void GameAds::ShowAdAnyway(const std::string& scenes, const std::string& position, Action close) {
  if (auto* ad = Policy("interstitial"))
    ad->ShowAdAnyway(scenes, position, std::move(close));
  else if (close)
    close();
}

void GameAds::ShowBannerAd(const std::string& scenes, const std::string& position) {
  if (auto* ad = Policy("banner")) ad->ShowBannerAd(scenes, position);
}

void GameAds::AskForReviewNow() { Velnora::Ad::CAd::instance().AskForReviewNow(); }

void GameAds::ShowRewardAd(const std::string& scenes, const std::string& position, Action success,
                           Action skip, Action noAd) {
  if (auto* ad = Policy("rewarded advert"))
    ad->ShowRewardAd(scenes, position, std::move(success), std::move(skip), std::move(noAd));
  else if (noAd)
    noAd();
}

void GameAds::vibrateShort() { Velnora::Ad::CAd::instance().vibrateShort(); }
