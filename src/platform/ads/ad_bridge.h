#pragma once
// The advert mediation and attribution bridge: the one way the advert policy reaches an advert
// network. Everything is called and answered on the main thread.
//
// Listeners are plain pointers owned by the caller; a listener unregisters itself (sets null) before
// it goes away. The attribution listener is called once, as soon as both it and the attribution
// record exist.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/attribution_info.h"
#include "platform/ads/banner_listener.h"
#include "platform/ads/interstitial_listener.h"
#include "platform/ads/rewarded_video_listener.h"

namespace platform {

enum class BannerPosition { Bottom, Top };

class AdBridge {
 public:
  using AttributionListener = std::function<void(const AttributionInfo&)>;

  virtual ~AdBridge() = default;

  void SetAttributionListener(AttributionListener listener);
  // The record once the network has it.
  std::optional<AttributionInfo> GetAttribution() const { return _attribution; }
  // The device and app record: a JSON object of text fields ("gameName", "pn", "appVersion", ...).
  virtual std::string GetStaticInfo() = 0;

  void SetRewardedVideoListener(RewardedVideoListener* listener) { _rewarded = listener; }
  void SetInterstitialListener(InterstitialListener* listener) { _interstitial = listener; }
  void SetBannerListener(BannerListener* listener) { _banner = listener; }
  RewardedVideoListener* RewardedListener() const { return _rewarded; }
  InterstitialListener* InterstitialAdListener() const { return _interstitial; }
  BannerListener* BannerAdListener() const { return _banner; }

  // True when an advert of that kind is loaded and can be shown now.
  virtual bool HasRewardedVideo() = 0;
  virtual bool HasInterstitial() = 0;
  // Shows the advert under the entry name; its events follow and carry the answered show id.
  virtual uint64_t ShowRewardedVideo(const std::string& entryName) = 0;
  virtual uint64_t ShowInterstitial(const std::string& entryName) = 0;
  // Shows the banner, or shows it again when it was hidden.
  virtual void ShowBanner(BannerPosition position) = 0;

  // The debug flag and the event log the redeem client writes to.
  virtual bool IsDebug() const = 0;
  virtual void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) = 0;

  // The process-wide bridge. Until the app installs one, a bridge that never has an advert.
  static AdBridge& Current();
  // The bridge, or none once it has ended at exit (for listeners that end after it).
  static AdBridge* Existing();
  static void Install(std::unique_ptr<AdBridge> bridge);

 protected:
  // The network learnt the attribution; delivered to the listener if one is set.
  void SetAttributionRecord(AttributionInfo record);
  uint64_t NextShowId() { return ++_lastShowId; }

 private:
  void DeliverAttribution();

  AttributionListener _attributionListener;
  std::optional<AttributionInfo> _attribution;
  bool _attributionDelivered = false;
  RewardedVideoListener* _rewarded = nullptr;
  InterstitialListener* _interstitial = nullptr;
  BannerListener* _banner = nullptr;
  uint64_t _lastShowId = 0;
};

}  // namespace platform
