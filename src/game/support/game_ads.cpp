#include "game/support/game_ads.h"

#include "platform/core/log.h"

// The advert facade (CAd) is not part of this build yet: every request is answered the way the facade
// answers when no advert can be shown.

void GameAds::ShowAdAnyway(const std::string& scenes, const std::string& position, Action close) {
  platform::Log::Info("GameAds: no advert facade, interstitial " + scenes + "/" + position + " not shown");
  if (close) close();
}

void GameAds::ShowBannerAd(const std::string& scenes, const std::string& position) {
  platform::Log::Info("GameAds: no advert facade, banner " + scenes + "/" + position + " not shown");
}

void GameAds::AskForReviewNow() { platform::Log::Info("GameAds: no advert facade, review prompt not requested"); }

void GameAds::ShowRewardAd(const std::string& scenes, const std::string& position, Action, Action, Action noAd) {
  platform::Log::Info("GameAds: no advert facade, rewarded " + scenes + "/" + position + " not available");
  if (noAd) noAd();
}

void GameAds::vibrateShort() {}
