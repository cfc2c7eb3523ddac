#pragma once
// The advert bridge of the tests: the test says which adverts are loaded and decides, event by
// event, what each shown advert does. Nothing happens on its own.
#include <vector>

#include "platform/ads/ad_bridge.h"

namespace platform {

class ScriptedAdBridge : public AdBridge {
 public:
  struct Show {
    uint64_t id;
    std::string entryName;
  };
  enum class RewardedOutcome { Watched, Skipped, Failed };

  // Loaded adverts; showing one uses it up.
  void SetRewardedLoaded(bool loaded) { _rewardedLoaded = loaded; }
  void SetInterstitialLoaded(bool loaded) { _interstitialLoaded = loaded; }
  void SetStaticInfo(std::string json) { _staticInfo = std::move(json); }
  void SetDebug(bool debug) { _debug = debug; }
  // The network learns the attribution now.
  void DeliverAttribution(AttributionInfo record) { SetAttributionRecord(std::move(record)); }

  std::string GetStaticInfo() override {
    ++_staticInfoReads;
    return _staticInfo;
  }
  bool HasRewardedVideo() override { return _rewardedLoaded; }
  bool HasInterstitial() override { return _interstitialLoaded; }
  uint64_t ShowRewardedVideo(const std::string& entryName) override;
  uint64_t ShowInterstitial(const std::string& entryName) override;
  void ShowBanner(BannerPosition position) override { _bannerShows.push_back(position); }
  bool IsDebug() const override { return _debug; }
  void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) override {
    _uploads.push_back({eventName, params});
  }

  const std::vector<Show>& RewardedShows() const { return _rewardedShows; }
  const std::vector<Show>& InterstitialShows() const { return _interstitialShows; }
  const std::vector<BannerPosition>& BannerShows() const { return _bannerShows; }
  struct Upload {
    std::string eventName;
    std::map<std::string, std::string> params;
  };
  const std::vector<Upload>& Uploads() const { return _uploads; }
  int StaticInfoReads() const { return _staticInfoReads; }

  // Single events of a rewarded show (0: the latest show). Nothing when no listener is set.
  void RewardedPlayStart(uint64_t showId = 0);
  void RewardedPlayFail(int code, const std::string& message, uint64_t showId = 0);
  void RewardedClicked(uint64_t showId = 0);
  void RewardedReward(uint64_t showId = 0);
  void RewardedClosed(uint64_t showId = 0);
  // The usual event runs: Watched = start, reward, close; Skipped = start, close; Failed = play failure.
  void FinishRewarded(RewardedOutcome outcome, uint64_t showId = 0);

  void InterstitialShown(uint64_t showId = 0);
  void InterstitialClicked(uint64_t showId = 0);
  void InterstitialClosed(uint64_t showId = 0);
  void BannerImpression();
  void BannerClick();

 private:
  AdInfo RewardedInfo(uint64_t showId) const;
  AdInfo InterstitialInfo(uint64_t showId) const;

  bool _rewardedLoaded = false;
  bool _interstitialLoaded = false;
  bool _debug = false;
  std::string _staticInfo = "{}";
  int _staticInfoReads = 0;
  std::vector<Show> _rewardedShows;
  std::vector<Show> _interstitialShows;
  std::vector<BannerPosition> _bannerShows;
  std::vector<Upload> _uploads;
};

}  // namespace platform
