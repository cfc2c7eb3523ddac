#pragma once
// The advert policy in use: CAdBase on the advert bridge. It registers itself as the bridge's
// rewarded, interstitial and banner listener, starts the redeem client once the install attribution
// arrives, and re-shows the banner 15 s after start-up.
#include <cstdint>
#include <string>

#include "platform/ads/banner_listener.h"
#include "platform/ads/interstitial_listener.h"
#include "platform/ads/rewarded_video_listener.h"
#include "services/ads/c_ad_base.h"

namespace platform {
struct AttributionInfo;
}
namespace JexNS {
class JexConfig;
}

namespace Velnora::Ad {

class CAdTarvo : public CAdBase,
                 public platform::BannerListener,
                 public platform::RewardedVideoListener,
                 public platform::InterstitialListener {
 public:
  static constexpr const char* POLICY_TAG = "Velnora CAdTarvo";
  static constexpr double BANNER_DELAY_SECONDS = 15.0;
  static constexpr double REWARD_RETRY_SECONDS = 5.0;

  CAdTarvo();
  ~CAdTarvo() override;

  // The bridge has reported the reward of the rewarded advert in progress.
  bool isRewardOK = false;

  void Init() override;
  void ShowRewardAd(const std::string& scenes, const std::string& position, Reward_Succe_Call success,
                    Reward_Skip_Call fail, Reward_NoAd_Call noAd) override;
  void ShowInterstitialAd(const std::string& scenes, const std::string& position,
                          In_Close_Call close) override;

  // The redeem start-up: the bridge's attribution callback and the redeem client's answers.
  static void GetAttribution(const platform::AttributionInfo& info);
  static void OpenJexSuccess(const JexNS::JexConfig& config);
  static void OpenJexFail(const std::string& msg);

  void OnRewardedVideoAdPlayStart(const platform::AdInfo& info) override;
  void OnRewardedVideoAdPlayFail(const platform::AdInfo& info, int code, const std::string& message) override;
  void OnRewardedVideoAdPlayClicked(const platform::AdInfo& info) override;
  void OnReward(const platform::AdInfo& info) override;
  void OnRewardedVideoAdClosed(const platform::AdInfo& info) override;
  void OnInterstitialAdShow(const platform::AdInfo& info) override;
  void OnInterstitialAdClose(const platform::AdInfo& info) override;
  void OnInterstitialAdClick(const platform::AdInfo& info) override;
  void OnBannerAdImpression(const platform::AdInfo& info) override;
  void OnBannerAdClick(const platform::AdInfo& info) override;

 private:
  void ShowRewarded(const std::string& position);
  void RetryRewarded(uint64_t request, const std::string& position);
  // True when the event belongs to the advert of the request in progress; otherwise logs the drop.
  bool IsCurrentReward(const platform::AdInfo& info);
  bool IsCurrentInterstitial(const platform::AdInfo& info);

  uint64_t _rewardShowId = 0;
  uint64_t _interstitialShowId = 0;
};

}  // namespace Velnora::Ad
