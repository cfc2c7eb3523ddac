/*
 * Plays advert requests on an on-screen TestAdView. Each show call records the request in CAdBase,
 * reads its id and opens the view with actions that carry this id. A button press runs one of
 * them, which ends the request only if the policy still lives and the request is still the current
 * one.
 */
#include "services/ads/c_ad_velnora.h"

#include "platform/ads/ad_bridge.h"
#include "platform/engine/node.h"
#include "services/ads/c_ad_tarvo.h"
#include "services/ads/test_ad_view.h"
#include "services/analytics/c_data.h"
#include "services/analytics/c_data_even_name.h"
#include "util/log_utility.h"

namespace Velnora::Ad {
namespace {

void Log(const std::string& text) { LogUtility::instance.Log(text); }

}  // namespace

CAdVelnora::CAdVelnora() { TAG = POLICY_TAG; }

CAdVelnora::~CAdVelnora() {
  // The weak reference is empty if the view has already been destroyed, and then there is nothing
  // to remove.
  if (auto* view = _view.Get()) platform::Node::Destroy(view->node());
}

void CAdVelnora::Init() {
  CAdBase::Init();
  Log(TAG + "SDK_Attribution Listener------------");
  // Adverts are on screen, but the redeem client still starts from the bridge's attribution, so the
  // cash-out screens can be played with the test adverts too.
  platform::AdBridge::Current().SetAttributionListener(&CAdTarvo::GetAttribution);
}

Util::TestAdView* CAdVelnora::View() {
  // Built on first use, and again if the earlier view has been destroyed, so callers can use the
  // result directly.
  if (!_view) _view = Util::TestAdView::Create();
  return _view.Get();
}

void CAdVelnora::ShowRewardAd(const std::string& scenes, const std::string& position,
                              Reward_Succe_Call success, Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
  CAdBase::ShowRewardAd(scenes, position, std::move(success), std::move(fail), std::move(noAd));
  Log(TAG + "SDK_ShowRewardAd------------");
  // The view sends no play-start event, so the advert is reported as shown just before the panel
  // opens.
  RewardAdShowSucce();
  const uint64_t request = RewardRequest();
  View()->OpenReward(
      [this, request, life = Life()] {
        // Expiry is tested first because `this` may no longer be touched once the policy is gone.
        // The id test then drops a press for a request that was replaced or has ended.
        if (life.Expired() || request != RewardRequest()) return;
        RewardAdReward();
        WatchedAdBookkeeping();
      },
      [this, request, life = Life()] {
        if (life.Expired() || request != RewardRequest()) return;
        RewardAdSkip();
      });
}

void CAdVelnora::ShowAdAnyway(const std::string& scenes, const std::string& position, In_Close_Call close) {
  // No pacing check stands between this report and the show call, so AD_Between and AD_Random play
  // no part here.
  Analytics::CData::LogAdEvent(Analytics::CDataEvenName::C_Ad_showAdAnyway, scenes, position);
  ShowInterstitialAd(scenes, position, std::move(close));
}

void CAdVelnora::ShowInterstitialAd(const std::string& scenes, const std::string& position,
                                    In_Close_Call close) {
  CAdBase::ShowInterstitialAd(scenes, position, std::move(close));
  const uint64_t request = InterstitialRequest();
  View()->OpenInterstitial([this, request, life = Life()] {
    // The same two tests as for a rewarded advert, against the interstitial id.
    if (life.Expired() || request != InterstitialRequest()) return;
    InterstitialAdClose();
  });
}

}  // namespace Velnora::Ad
