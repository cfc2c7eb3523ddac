#include "platform/ads/ad_bridge.h"

#include "platform/core/log.h"

namespace platform {
namespace {

// What a build without an advert network answers: no advert ever loads, no attribution arrives.
class NoAdBridge : public AdBridge {
 public:
  std::string GetStaticInfo() override { return "{}"; }
  bool HasRewardedVideo() override { return false; }
  bool HasInterstitial() override { return false; }
  uint64_t ShowRewardedVideo(const std::string& entryName) override {
    Log::Warn("ads: no advert network, rewarded advert '" + entryName + "' not shown");
    return 0;
  }
  uint64_t ShowInterstitial(const std::string& entryName) override {
    Log::Warn("ads: no advert network, interstitial '" + entryName + "' not shown");
    return 0;
  }
  void ShowBanner(BannerPosition) override { Log::Info("ads: no advert network, no banner"); }
  bool IsDebug() const override { return false; }
  void UploadLog(const std::string& eventName, const std::map<std::string, std::string>&) override {
    Log::Debug("ads: event log " + eventName);
  }
};

std::unique_ptr<AdBridge>& Slot() {
  static std::unique_ptr<AdBridge> bridge = std::make_unique<NoAdBridge>();
  return bridge;
}

}  // namespace

AdBridge& AdBridge::Current() { return *Slot(); }

void AdBridge::Install(std::unique_ptr<AdBridge> bridge) {
  Slot() = bridge ? std::move(bridge) : std::make_unique<NoAdBridge>();
}

void AdBridge::SetAttributionListener(AttributionListener listener) {
  _attributionListener = std::move(listener);
  DeliverAttribution();
}

void AdBridge::SetAttributionRecord(AttributionInfo record) {
  _attribution = std::move(record);
  DeliverAttribution();
}

void AdBridge::DeliverAttribution() {
  if (_attributionDelivered || !_attributionListener || !_attribution) return;
  _attributionDelivered = true;
  // A copy: the listener may replace itself while it runs.
  auto listener = _attributionListener;
  listener(*_attribution);
}

}  // namespace platform
