#pragma once
// The advert facade: every advert of the game goes through its policy `ad`, and a few calls reach the
// app's native plugin (country code, store page, sharing, vibration).
#include <memory>
#include <string>

#include "services/ads/c_ad_base.h"

namespace platform {
class NativePlugin;
}

namespace Velnora::Ad {

class CAd {
 public:
  static constexpr const char* TAG = "Velnora CAd";
  // Which policy Init makes: "network" (the advert bridge) or "test" (the on-screen test adverts).
  static constexpr const char* SETTING_POLICY = "ads.policy";

  // Made on first use, lives until the app ends.
  static CAd& instance();
  // The native plugin class "com.velnora.plugin.VelnoraNativePlugin".
  static platform::NativePlugin& VelnoraNativePluginClass();

  // The advert policy; absent until Init.
  std::unique_ptr<CAdBase> ad;
  bool isOK = false;
  // The store page was already opened for a review request in this run.
  bool isReview = false;

  // Once, from start-up: makes and starts the policy. A second call is logged and ignored.
  void Init();
  // Drops the policy and forgets the run's flags (the app's end, and between tests).
  void Shutdown();

  std::string getCountry();
  std::string getISO3Country();
  // At most once per run: opens the store page.
  void AskForReviewNow();
  void vibrateShort();
  void vibrateLong();
  void shareApp();
  void navigateToMarket();

 private:
  CAd() = default;
};

}  // namespace Velnora::Ad
