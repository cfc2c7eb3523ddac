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

// The installed bridge. At exit it may end before objects that still hold it as their listener; the
// flag (nothing to destroy) says so to them.
bool slotGone = false;

struct Slot {
  std::unique_ptr<AdBridge> bridge = std::make_unique<NoAdBridge>();
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() { slotGone = true; }
};

std::unique_ptr<AdBridge>& Installed() {
  static Slot slot;
  return slot.bridge;
}

}  // namespace

AdBridge& AdBridge::Current() { return *Installed(); }

AdBridge* AdBridge::Existing() { return slotGone ? nullptr : Installed().get(); }

void AdBridge::Install(std::unique_ptr<AdBridge> bridge) {
  Installed() = bridge ? std::move(bridge) : std::make_unique<NoAdBridge>();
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
