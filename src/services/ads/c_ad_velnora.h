#pragma once
// The test policy: adverts are the on-screen TestAdView instead of an advert network, and paced
// interstitials always show. Chosen with the setting "ads.policy" = "test".
#include "platform/engine/lifetime.h"
#include "services/ads/c_ad_base.h"

namespace Velnora::Util {
class TestAdView;
}

namespace Velnora::Ad {

class CAdVelnora : public CAdBase {
 public:
  static constexpr const char* POLICY_TAG = "Velnora CAdVelnora ";

  CAdVelnora();
  ~CAdVelnora() override;

  void Init() override;
  void ShowRewardAd(const std::string& scenes, const std::string& position, Reward_Succe_Call success,
                    Reward_Skip_Call fail, Reward_NoAd_Call noAd) override;
  void ShowAdAnyway(const std::string& scenes, const std::string& position, In_Close_Call close) override;
  void ShowInterstitialAd(const std::string& scenes, const std::string& position,
                          In_Close_Call close) override;

  Util::TestAdView* View();

 private:
  platform::WeakRef<Util::TestAdView> _view;
};

}  // namespace Velnora::Ad
