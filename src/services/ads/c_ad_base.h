#pragma once
// The advert policy: pacing of interstitials, the rewarded and interstitial request in progress, and
// the analytics report of every step. Subclasses connect it to an advert network.
//
// Requests: only the latest rewarded request and the latest interstitial request are tracked. Each
// request runs exactly one of its actions, once. A new request replaces the one in progress: the
// replaced request's actions never run, and whatever is still pending for it (its retry, the events
// of its advert) is dropped.
#include <cstdint>
#include <string>

#include "platform/engine/lifetime.h"
#include "services/ads/ad_calls.h"

namespace Velnora::Ad {

class CAdBase {
 public:
  CAdBase();
  virtual ~CAdBase();
  CAdBase(const CAdBase&) = delete;
  CAdBase& operator=(const CAdBase&) = delete;

  std::string AD_LAST_TIME_KEY = "VELNORA_AD_LAST_TIME_KEY";
  std::string rewardAdScenes;
  std::string rewardAdPosition;
  std::string interstitialAdScenes;
  std::string interstitialAdPosition;
  std::string bannerAdScenes;
  std::string bannerAdPosition;
  int32_t showAdAnywayNum = 0;
  int32_t AD_Level = 2;
  int32_t AD_Between = 10;
  int32_t AD_Between_Rew = 10;
  double AD_Random = 0.9;
  std::string AD_Last_time;
  std::string TAG = "Velnora CAdBase ";

  // The actions of the requests in progress; a new request replaces them.
  static inline Reward_Succe_Call Ad_Succed_Call;
  static inline Reward_Skip_Call Ad_Fail_Call;
  static inline Reward_NoAd_Call Ad_Noad_Call;
  static inline In_Close_Call Ad_Close_Call;

  virtual void Init();
  // Records the request and opens the loading overlay; showing the advert is the subclass's part.
  virtual void ShowRewardAd(const std::string& scenes, const std::string& position, Reward_Succe_Call success,
                            Reward_Skip_Call fail, Reward_NoAd_Call noAd);
  virtual void RewardAdShowSucce();
  virtual void RewardAdShowError();
  virtual void RewardAdNoAd();
  virtual void RewardAdShowClicked();
  virtual void RewardAdSkip();
  virtual void RewardAdReward();
  virtual void ShowAdAnyway(const std::string& scenes, const std::string& position, In_Close_Call close);
  // Records the request; showing the advert is the subclass's part.
  virtual void ShowInterstitialAd(const std::string& scenes, const std::string& position,
                                  In_Close_Call close);
  virtual void InterstitialAdShowSucce();
  virtual void InterstitialAdClicked();
  virtual void InterstitialAdClose();
  virtual void InterstitialAdNoAd();
  virtual void BannerAdShowSucce();
  virtual void ShowBannerAd(const std::string& scenes, const std::string& position);
  virtual void HideBannerAd(const std::string& scenes, const std::string& position);

  // The stored last advert time ("yyyy-MM-dd HH:mm:ss"), or now when none is stored.
  std::string getAdLastTime();
  // True when at least AD_Between seconds lie between the last advert and now.
  bool checkAdTimeOut();
  // Stores now as the last advert time and saves the preferences.
  void setAdLastTime();
  // The redeem store's counter `tag` (adverts watched since a countdown started).
  int getShowAdTimeByTag(const std::string& tag);

  // The ids of the requests in progress (0: none waits for an outcome).
  static uint64_t RewardRequest() { return _rewardRequest; }
  static uint64_t InterstitialRequest() { return _interstitialRequest; }

 protected:
  // Ends the rewarded request in progress by running `action` (one of the three stored actions).
  void EndRewardRequest(std::function<void()>& action);
  void EndInterstitialRequest();
  // After a watched rewarded advert: the advert counters the cash-out conditions read.
  void WatchedAdBookkeeping();
  void ReportReward(const char* eventName) const;
  void ReportInterstitial(const char* eventName) const;
  // Expires with the policy: delayed actions of the policy are dropped once it is gone.
  platform::Lifetime Life() const { return _life; }

 private:
  static inline uint64_t _lastRequest = 0;
  static inline uint64_t _rewardRequest = 0;
  static inline uint64_t _interstitialRequest = 0;
  platform::Lifetime _life;
};

}  // namespace Velnora::Ad
