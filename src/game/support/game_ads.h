#pragma once
// The advert facade's calls the puzzle makes, in one place: the paced interstitial, the banner, the
// review prompt, the rewarded advert of the buy screen and the short vibration.
#include <functional>
#include <string>

class GameAds {
 public:
  using Action = std::function<void()>;
  // `close` runs when the interstitial is over, or at once when none is shown.
  static void ShowAdAnyway(const std::string& scenes, const std::string& position, Action close);
  static void ShowBannerAd(const std::string& scenes, const std::string& position);
  static void AskForReviewNow();
  // Exactly one of the three runs later.
  static void ShowRewardAd(const std::string& scenes, const std::string& position, Action success,
                           Action skip, Action noAd);
  static void vibrateShort();
};
