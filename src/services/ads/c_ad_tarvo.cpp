/*
 * Carries the advert policy's requests to the bridge and the bridge's events back to the policy. A
 * show call first records the request in CAdBase, then asks the bridge for an advert and keeps the
 * show id it returns. Rewarded and interstitial events are matched against that id, so only those
 * of the request in progress reach the base class's outcome methods. A rewarded advert that isn't
 * ready gets one delayed second try, an interstitial gets none. Apart from this, the attribution
 * callback starts the redeem client.
 */
#include "services/ads/c_ad_tarvo.h"

#include "cashout/cash_out_info.h"
#include "platform/ads/ad_bridge.h"
#include "platform/ads/ad_static_info.h"
#include "redeem/init_info.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/wait_to_do_something.h"

namespace Velnora::Ad {
namespace {

void Log(const std::string& text) { LogUtility::instance.Log(text); }

platform::AdBridge& Bridge() { return platform::AdBridge::Current(); }

// The static callbacks have no object and can't read TAG, so they use this copy.
const std::string kTag = CAdTarvo::POLICY_TAG;

}  // namespace

CAdTarvo::CAdTarvo() { TAG = POLICY_TAG; }

CAdTarvo::~CAdTarvo() {
  // At exit the bridge may have ended first, and with it every listener it held.
  platform::AdBridge* bridge = platform::AdBridge::Existing();
  if (!bridge) return;
  // A slot is cleared only while it still holds this object. A policy that registered itself later
  // keeps its listener, and the bridge is left with no pointer to a destroyed one.
  if (bridge->RewardedListener() == this) bridge->SetRewardedVideoListener(nullptr);
  if (bridge->InterstitialAdListener() == this) bridge->SetInterstitialListener(nullptr);
  if (bridge->BannerAdListener() == this) bridge->SetBannerListener(nullptr);
}

void CAdTarvo::Init() {
  CAdBase::Init();
  Log(TAG + "SDK_Attribution Listener------------");
  auto& bridge = Bridge();
  // The listeners go in before attribution is requested below, so an answer that arrives during
  // that call already finds its callback.
  bridge.SetAttributionListener(&CAdTarvo::GetAttribution);
  bridge.SetRewardedVideoListener(this);
  bridge.SetInterstitialListener(this);
  bridge.SetBannerListener(this);
  (void)bridge.GetAttribution();
  // The action captures nothing and looks the bridge up when it runs; Life() drops it if the
  // policy is gone before the delay ends.
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      BANNER_DELAY_SECONDS, [] { Bridge().ShowBanner(platform::BannerPosition::Bottom); }, Life());
}

// Being static, this also serves a policy that isn't a CAdTarvo. The channel comes from the
// attribution answer, the other device and app values from the bridge's static info.
void CAdTarvo::GetAttribution(const platform::AttributionInfo& info) {
  Log(kTag + "GetAttribution");
  JexNS::JexBase::Log("get attribution correct");
  const auto staticInfo = platform::AdStaticInfo::FromJson(Bridge().GetStaticInfo());
  JexNS::InitInfo initInfo;
  initInfo.gameId = staticInfo.gameName;
  initInfo.system = "android";
  initInfo.idfa = staticInfo.idfa;
  initInfo.appVersion = staticInfo.appVersion;
  initInfo.deviceId = staticInfo.deviceid;
  initInfo.channel = info.network;
  initInfo.packageName = staticInfo.pn;
  JexNS::JexApi::Init(initInfo, &CAdTarvo::OpenJexSuccess, &CAdTarvo::OpenJexFail);
}

void CAdTarvo::OpenJexSuccess(const JexNS::JexConfig&) {
  Log(kTag + "OpenJexSuccess");
  Log(kTag + "Jex is open success with config");
  // The config isn't read here; listeners of this message learn only that the redeem client has
  // opened.
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::OpenCashOutView);
}

void CAdTarvo::OpenJexFail(const std::string& msg) {
  Log(kTag + " OpenJexFail rd is open fail with msg: " + msg);
  Log(kTag + "Jex is open fail with msg: " + msg);
}

void CAdTarvo::ShowRewardAd(const std::string& scenes, const std::string& position, Reward_Succe_Call success,
                            Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
  // Both must be reset before the new request is recorded: a reward flag left over from the last
  // advert would make a skipped one count as watched, and an old show id would let that advert's
  // events through.
  isRewardOK = false;
  _rewardShowId = 0;
  CAdBase::ShowRewardAd(scenes, position, std::move(success), std::move(fail), std::move(noAd));
  if (Bridge().HasRewardedVideo()) {
    ShowRewarded(position);
    return;
  }
  // Read after the base call, which records the new request, so the retry carries the new id and
  // not the replaced one.
  const uint64_t request = RewardRequest();
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      REWARD_RETRY_SECONDS, [this, request, position] { RetryRewarded(request, position); }, Life());
}

void CAdTarvo::RetryRewarded(uint64_t request, const std::string& position) {
  // Say request 7 waits for its retry and request 8 starts after two seconds: when the timer
  // fires, 7 differs from 8 and nothing is shown. An ended request is caught too, as the current
  // id is then 0.
  if (request != RewardRequest()) {
    Log(TAG + "ShowRewardAd retry of a replaced request; dropped");
    return;
  }
  if (Bridge().HasRewardedVideo()) {
    ShowRewarded(position);
  } else {
    // This second look is the last one; no further retry is scheduled, so the request has to end
    // here.
    RewardAdNoAd();
  }
}

void CAdTarvo::ShowRewarded(const std::string& position) {
  _rewardShowId = Bridge().ShowRewardedVideo(position);
  // A bridge that cannot show sends no events: the request ends as a play failure.
  if (_rewardShowId == 0) RewardAdShowError();
}

bool CAdTarvo::IsCurrentReward(const platform::AdInfo& info) {
  // The tests against 0 matter: without them an event with show id 0 would match a request whose
  // advert was never shown. Once the request has ended, late events of its own advert fail the
  // first test.
  if (RewardRequest() != 0 && _rewardShowId != 0 && info.showId == _rewardShowId) return true;
  Log(TAG + "----rewarded event of an advert no request waits for; dropped");
  return false;
}

bool CAdTarvo::IsCurrentInterstitial(const platform::AdInfo& info) {
  if (InterstitialRequest() != 0 && _interstitialShowId != 0 && info.showId == _interstitialShowId)
    return true;
  Log(TAG + "----interstitial event of an advert no request waits for; dropped");
  return false;
}

void CAdTarvo::OnRewardedVideoAdPlayStart(const platform::AdInfo& info) {
  Log(TAG + "----onRewardedVideoAdPlayStart  ");
  if (IsCurrentReward(info)) RewardAdShowSucce();
}

void CAdTarvo::OnRewardedVideoAdPlayFail(const platform::AdInfo& info, int code, const std::string& message) {
  Log(TAG + "----onRewardedVideoAdPlayFail  " + std::to_string(code) + " " + message);
  if (IsCurrentReward(info)) RewardAdShowError();
}

void CAdTarvo::OnRewardedVideoAdPlayClicked(const platform::AdInfo& info) {
  Log(TAG + "----onRewardedVideoAdPlayClicked  ");
  if (IsCurrentReward(info)) RewardAdShowClicked();
}

void CAdTarvo::OnReward(const platform::AdInfo& info) {
  // The reward is only noted here. The request stays open until the advert closes, so the game's
  // action doesn't run behind a playing advert.
  if (IsCurrentReward(info)) isRewardOK = true;
}

void CAdTarvo::OnRewardedVideoAdClosed(const platform::AdInfo& info) {
  if (!IsCurrentReward(info)) return;
  // The close event settles the outcome from the flag, so OnReward has to come before it for the
  // advert to count as watched.
  if (isRewardOK) {
    RewardAdReward();
    WatchedAdBookkeeping();
  } else {
    RewardAdSkip();
  }
}

void CAdTarvo::ShowInterstitialAd(const std::string& scenes, const std::string& position,
                                  In_Close_Call close) {
  // With the id cleared first, the single zero test below covers both an interstitial that isn't
  // ready and one the bridge couldn't show.
  _interstitialShowId = 0;
  CAdBase::ShowInterstitialAd(scenes, position, std::move(close));
  if (Bridge().HasInterstitial()) _interstitialShowId = Bridge().ShowInterstitial(position);
  if (_interstitialShowId == 0) InterstitialAdNoAd();
}

void CAdTarvo::OnInterstitialAdShow(const platform::AdInfo& info) {
  Log(TAG + "----onInterstitialAdShow  ");
  if (IsCurrentInterstitial(info)) InterstitialAdShowSucce();
}

void CAdTarvo::OnInterstitialAdClose(const platform::AdInfo& info) {
  Log(TAG + "----onInterstitialAdClose  ");
  if (IsCurrentInterstitial(info)) InterstitialAdClose();
}

void CAdTarvo::OnInterstitialAdClick(const platform::AdInfo& info) {
  Log(TAG + "----onInterstitialAdClick  ");
  if (IsCurrentInterstitial(info)) InterstitialAdClicked();
}

// Banners belong to no tracked request, so there is no show id to compare.
void CAdTarvo::OnBannerAdImpression(const platform::AdInfo&) { BannerAdShowSucce(); }

void CAdTarvo::OnBannerAdClick(const platform::AdInfo&) {}

}  // namespace Velnora::Ad
