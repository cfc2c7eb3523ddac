#pragma once
// The simulated advert network of the desktop build. Adverts "load" a moment after start-up and after
// each show; a load fills with the probability "ads.fill_rate". A rewarded advert is a full-screen
// overlay with a countdown of "ads.length_seconds": the reward is earned when it reaches 0, and the
// close button ends the advert (before that, a skip). An interstitial is an overlay with a close
// button; the banner is a strip at the bottom of the screen. All timing is on the real clock, so a
// paused game does not stop an advert.
//
// Settings: ads.fill_rate (0..1, default 1), ads.length_seconds (1..600, default 5),
// ads.load_seconds (0..60, default 1), ads.debug (default false), ads.channel (the attribution's
// install channel, default "organic"), ads.info.<field> for each field of the static information.
#include "platform/ads/ad_bridge.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/timer_handle.h"

namespace platform {

class Node;
class Text;

class DesktopAdNetwork : public AdBridge {
 public:
  // Design units the banner strip takes at the bottom of the screen; screens keep their buttons above it.
  static constexpr float kBannerHeight = 100.0f;

  DesktopAdNetwork();
  ~DesktopAdNetwork() override;
  DesktopAdNetwork(const DesktopAdNetwork&) = delete;
  DesktopAdNetwork& operator=(const DesktopAdNetwork&) = delete;

  std::string GetStaticInfo() override;
  bool HasRewardedVideo() override { return _rewardedLoaded; }
  bool HasInterstitial() override { return _interstitialLoaded; }
  uint64_t ShowRewardedVideo(const std::string& entryName) override;
  uint64_t ShowInterstitial(const std::string& entryName) override;
  void ShowBanner(BannerPosition position) override;
  bool IsDebug() const override { return _debug; }
  void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) override;

  // The overlay on screen (null when none), for the window and for tests.
  Node* RewardedOverlay() const { return _rewardedOverlay.Get(); }
  Node* InterstitialOverlay() const { return _interstitialOverlay.Get(); }
  Node* Banner() const { return _banner.Get(); }

 private:
  enum class Kind { Rewarded, Interstitial };
  void ScheduleLoad(Kind kind);
  void Load(Kind kind);
  Node* CreateOverlay(const std::string& name, const std::string& title, const std::string& entryName);
  void Countdown(uint64_t showId, int remaining);
  void CloseRewarded(uint64_t showId);
  void CloseInterstitial(uint64_t showId);
  void PlaceBanner();

  double _fillRate;
  int _lengthSeconds;
  double _loadSeconds;
  bool _debug;
  Lifetime _life;
  bool _rewardedLoaded = false;
  bool _interstitialLoaded = false;
  bool _rewardEarned = false;
  NodeRef _rewardedOverlay;
  NodeRef _interstitialOverlay;
  WeakRef<Text> _countdownText;
  TimerHandle _countdownTimer;
  NodeRef _bannerRoot;
  NodeRef _banner;
  int _bannerPoller = 0;
};

}  // namespace platform
