/*
 * Plays the part of an advert network with engine nodes and real-clock timers. A full-screen
 * advert goes round a cycle: a load sets its flag, a show clears the flag and builds an overlay,
 * and closing the overlay schedules the next load. Every show takes a fresh id, which travels
 * through the callbacks into the AdInfo of its events. Timers, buttons and the banner poller are
 * registered with one lifetime, which the destructor ends so that none of them reaches a dead
 * object.
 */
#include "platform/ads/desktop_ad_network.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_static_info.h"
#include "platform/ads/overlay_parts.h"
#include "platform/core/app_data.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"

namespace platform {
namespace {

constexpr const char* kRewardedUnit = "desktop-rewarded";
constexpr const char* kInterstitialUnit = "desktop-interstitial";
constexpr const char* kBannerUnit = "desktop-banner";
constexpr Color kDim{0.05f, 0.06f, 0.09f, 0.94f};
constexpr Color kCard{0.16f, 0.18f, 0.25f, 1.0f};
constexpr Color kClose{0.80f, 0.22f, 0.22f, 1.0f};
constexpr Color kBannerColor{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Color kAccent{1.0f, 0.80f, 0.25f, 1.0f};

// A setting within [lo, hi]; anything else keeps the default and says so.
double Bounded(const char* key, double fallback, double lo, double hi) {
  // An out-of-range value is replaced, not clamped: ads.length_seconds = 900 gives the default 5,
  // not the limit 600. NaN and infinities take the same path.
  const double value = Settings::Current().GetDouble(key, fallback);
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  Log::Warn(std::string("ads: setting ") + key + " outside " + std::to_string(lo) + ".." +
            std::to_string(hi) + "; using " + std::to_string(fallback));
  return fallback;
}

std::string CountdownText(int remaining) { return "Reward in " + std::to_string(remaining) + " s"; }

}  // namespace

// The length is range-checked as a double before the cast, so the conversion cannot overflow; a
// fraction is cut off, 7.9 becoming 7. The lifetime must exist before the body runs, because each
// timer started there is tied to it.
DesktopAdNetwork::DesktopAdNetwork()
    : _fillRate(Bounded("ads.fill_rate", 1.0, 0.0, 1.0)),
      _lengthSeconds(static_cast<int>(Bounded("ads.length_seconds", 5, 1, 600))),
      _loadSeconds(Bounded("ads.load_seconds", 1.0, 0.0, 60.0)),
      _debug(Settings::Current().GetBool("ads.debug", false)),
      _life(Lifetime::Acquire()) {
  AttributionInfo attribution{Settings::Current().GetString("ads.channel", "organic"), ""};
  // Networks report the attribution asynchronously; so does this one, on the first frame.
  Engine::Instance().After(
      0, [this, attribution] { SetAttributionRecord(attribution); }, Clock::Real, _life);
  ScheduleLoad(Kind::Rewarded);
  ScheduleLoad(Kind::Interstitial);
}

// The lifetime ends first, so no callback that captured this object can run during or after the
// teardown.
DesktopAdNetwork::~DesktopAdNetwork() {
  Lifetime::Kill(_life);
  Engine::Instance().Cancel(_countdownTimer);
  if (_bannerPoller != 0) Engine::Instance().RemovePoller(_bannerPoller);
  // The overlay roots are kept across scene loads, so no scene change would remove them; they have
  // to be destroyed here. A reference whose node is already gone yields null and is skipped.
  for (NodeRef* ref : {&_rewardedOverlay, &_interstitialOverlay, &_bannerRoot})
    if (Node* node = ref->Get()) Node::Destroy(node);
}

// Settings are read afresh on each call, so a changed ads.info value shows up in the next record.
std::string DesktopAdNetwork::GetStaticInfo() {
  const auto& s = Settings::Current();
  AdStaticInfo info;
  info.gameName = s.GetString("ads.info.gameName", "mergecubes");
  info.pn = s.GetString("ads.info.pn", AppData::PackageName());
  info.appVersion = s.GetString("ads.info.appVersion", "1.0.0");
  info.deviceid = s.GetString("ads.info.deviceid", "desktop-device");
  info.platform = s.GetString("ads.info.platform", "desktop");
  info.idfa = s.GetString("ads.info.idfa");
  info.uid = s.GetString("ads.info.uid");
  info.sessionId = s.GetString("ads.info.sessionId");
  info.idfv = s.GetString("ads.info.idfv");
  info.android_id = s.GetString("ads.info.android_id");
  info.band = s.GetString("ads.info.band", "desktop");
  info.model = s.GetString("ads.info.model", "desktop");
  info.deviceName = s.GetString("ads.info.deviceName", "desktop");
  info.systemVersion = s.GetString("ads.info.systemVersion", "linux");
  info.network = s.GetString("ads.info.network", "wifi");
  return info.ToJson();
}

void DesktopAdNetwork::UploadLog(const std::string& eventName,
                                 const std::map<std::string, std::string>& params) {
  // The parameters come from a sorted map, so they appear in key order: event "open" with b=2 and
  // a=1 logs "open a=1 b=2".
  std::string line = "ads: event log " + eventName;
  for (const auto& [key, value] : params) line.append(" ").append(key).append("=").append(value);
  Log::Debug(line);
}

void DesktopAdNetwork::ScheduleLoad(Kind kind) {
  Engine::Instance().After(
      _loadSeconds, [this, kind] { Load(kind); }, Clock::Real, _life);
}

// One random draw decides: at a fill rate of 0.25 a draw of 0.2 loads the advert and 0.3 does not.
// A miss leaves the flag false and books another Load, so the chain goes on until one fills.
void DesktopAdNetwork::Load(Kind kind) {
  bool& loaded = kind == Kind::Rewarded ? _rewardedLoaded : _interstitialLoaded;
  const char* name = kind == Kind::Rewarded ? "rewarded" : "interstitial";
  if (Random::NextDouble() < _fillRate) {
    loaded = true;
    Log::Debug(std::string("ads: ") + name + " advert loaded");
    return;
  }
  // The retry waits at least 5 seconds. A load time of 1 s therefore retries after 5 s and one of
  // 60 s after 60 s, and a load time of 0 cannot turn into a retry on every frame.
  Log::Debug(std::string("ads: no ") + name + " advert to fill; trying again");
  // A network asks again after a while; so nothing loads for ever at a fill rate of 0, quietly.
  Engine::Instance().After(
      std::max(_loadSeconds, 5.0), [this, kind] { Load(kind); }, Clock::Real, _life);
}

Node* DesktopAdNetwork::CreateOverlay(const std::string& name, const std::string& title,
                                      const std::string& entryName) {
  Node* root = OverlayParts::CreateCanvasRoot(name, OverlayParts::kFullScreenOrder);
  // Larger than any screen's canvas: the game behind gets no press while the advert is up.
  OverlayParts::AddPanel(root, "Panel", kDim, {4000, 4000});
  // The show methods find this node again with FindChild("Card") to add their own parts, so the
  // name must stay the same in all three places.
  Node* card = OverlayParts::AddPanel(root, "Card", kCard, {600, 700}, {0, 40}, "rounded");
  OverlayParts::AddLabel(card, "Title", title, 48, Color::White(), {0, 250}, {560, 80});
  OverlayParts::AddLabel(card, "Entry", "placement: " + (entryName.empty() ? std::string("-") : entryName),
                         26, Color{0.7f, 0.72f, 0.8f, 1.0f}, {0, 170}, {560, 50});
  return root;
}

// The id is returned on both paths, and even a refusal is reported through a timer, so that the
// caller can store the id before the first event carrying it arrives.
uint64_t DesktopAdNetwork::ShowRewardedVideo(const std::string& entryName) {
  const uint64_t showId = NextShowId();
  const AdInfo info{kRewardedUnit, showId};
  if (!_rewardedLoaded || _rewardedOverlay) {
    Engine::Instance().After(
        0,
        [this, info] {
          // The listener is looked up when the timer fires, not captured at the show; one that has
          // set itself to null in the meantime is simply not called.
          if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayFail(info, 1, "no rewarded advert ready");
        },
        Clock::Real, _life);
    return showId;
  }
  // The advert is used up from here on: HasRewardedVideo answers false until the load that
  // CloseRewarded schedules has filled.
  _rewardedLoaded = false;
  _rewardEarned = false;
  Node* root = CreateOverlay("DesktopRewardedAd", "Rewarded advert", entryName);
  _rewardedOverlay = root;
  Node* card = root->FindChild("Card");
  _countdownText = OverlayParts::AddLabel(card, "Countdown", CountdownText(_lengthSeconds), 40, kAccent,
                                          {0, 0}, {560, 120});
  OverlayParts::AddButton(
      card, "CloseButton", "Close", kClose, {0, -240}, {260, 90}, [this, showId] { CloseRewarded(showId); },
      _life);
  // A press anywhere else on the advert is a click on it.
  card->AddComponent<Button>()->AddListener(
      [this, info] {
        if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayClicked(info);
      },
      _life);
  Log::Info("ads: showing rewarded advert for '" + entryName + "'");
  Engine::Instance().After(
      0,
      [this, info] {
        if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayStart(info);
      },
      Clock::Real, _life);
  // The label already shows the full length, so the first tick carries one less. With 5 seconds
  // the ticks pass 4, 3, 2, 1 and 0, and the reward comes 5 seconds after the show; with a length
  // of 1 the first tick already earns it.
  _countdownTimer = Engine::Instance().After(
      1.0, [this, showId] { Countdown(showId, _lengthSeconds - 1); }, Clock::Real, _life);
  return showId;
}

// Each tick books the next and overwrites the timer handle, so CloseRewarded can always cancel the
// one still pending. At 0 no further tick is booked and the overlay stays up until the close
// button is pressed.
void DesktopAdNetwork::Countdown(uint64_t showId, int remaining) {
  Text* text = _countdownText.Get();
  if (!text) return;  // the overlay went away with its scene
  text->text = remaining > 0 ? CountdownText(remaining) : "Reward earned!";
  if (remaining > 0) {
    _countdownTimer = Engine::Instance().After(
        1.0, [this, showId, remaining] { Countdown(showId, remaining - 1); }, Clock::Real, _life);
    return;
  }
  _rewardEarned = true;
  if (auto* l = RewardedListener()) l->OnReward({kRewardedUnit, showId});
}

void DesktopAdNetwork::CloseRewarded(uint64_t showId) {
  // Without this, a tick still pending could go on after the advert was skipped.
  Engine::Instance().Cancel(_countdownTimer);
  if (Node* node = _rewardedOverlay.Get()) Node::Destroy(node);
  // Emptied before the listener is told, so RewardedOverlay already answers null inside the close
  // event.
  _rewardedOverlay.Reset();
  Log::Info(std::string("ads: rewarded advert closed ") +
            (_rewardEarned ? "after its reward" : "early (skipped)"));
  ScheduleLoad(Kind::Rewarded);
  // Told last, when the state is settled and the reload is booked. With the default load time, a
  // new show requested from inside this event is refused, since that load has not run yet.
  if (auto* l = RewardedListener()) l->OnRewardedVideoAdClosed({kRewardedUnit, showId});
}

uint64_t DesktopAdNetwork::ShowInterstitial(const std::string& entryName) {
  const uint64_t showId = NextShowId();
  const AdInfo info{kInterstitialUnit, showId};
  if (!_interstitialLoaded || _interstitialOverlay) {
    // Interstitials have no failure event: the advert simply closes at once.
    Engine::Instance().After(
        0,
        [this, info] {
          // This close comes without a show event before it, so a listener must not count on
          // having seen OnInterstitialAdShow.
          if (auto* l = InterstitialAdListener()) l->OnInterstitialAdClose(info);
        },
        Clock::Real, _life);
    return showId;
  }
  _interstitialLoaded = false;
  Node* root = CreateOverlay("DesktopInterstitialAd", "Advert", entryName);
  _interstitialOverlay = root;
  Node* card = root->FindChild("Card");
  // A fixed text despite the node's name: an interstitial runs no timer and can be closed straight
  // away.
  OverlayParts::AddLabel(card, "Countdown", "Close when you are ready", 34, kAccent, {0, 0}, {560, 120});
  OverlayParts::AddButton(
      card, "CloseButton", "Close", kClose, {0, -240}, {260, 90},
      [this, showId] { CloseInterstitial(showId); }, _life);
  card->AddComponent<Button>()->AddListener(
      [this, info] {
        if (auto* l = InterstitialAdListener()) l->OnInterstitialAdClick(info);
      },
      _life);
  Log::Info("ads: showing interstitial for '" + entryName + "'");
  Engine::Instance().After(
      0,
      [this, info] {
        if (auto* l = InterstitialAdListener()) l->OnInterstitialAdShow(info);
      },
      Clock::Real, _life);
  return showId;
}

// Same order as CloseRewarded, without a countdown to cancel: overlay gone, reload booked, then
// the listener told.
void DesktopAdNetwork::CloseInterstitial(uint64_t showId) {
  if (Node* node = _interstitialOverlay.Get()) Node::Destroy(node);
  _interstitialOverlay.Reset();
  ScheduleLoad(Kind::Interstitial);
  if (auto* l = InterstitialAdListener()) l->OnInterstitialAdClose({kInterstitialUnit, showId});
}

void DesktopAdNetwork::ShowBanner(BannerPosition position) {
  if (position != BannerPosition::Bottom) Log::Warn("ads: the desktop banner only sits at the bottom");
  // The strip is built once and reused by later calls. If its root has been destroyed, it is built
  // anew and the old poller is replaced, so only one keeps placing it.
  if (!_bannerRoot) {
    Node* root = OverlayParts::CreateCanvasRoot("DesktopAdBanner", OverlayParts::kBannerOrder);
    _bannerRoot = root;
    Node* strip = OverlayParts::AddPanel(root, "Banner", kBannerColor, {720, kBannerHeight});
    OverlayParts::AddLabel(strip, "Label", "Advert banner", 30, Color{0.85f, 0.85f, 0.9f, 1.0f}, {0, 0},
                           {700, kBannerHeight});
    strip->AddComponent<Button>()->AddListener(
        [this] {
          if (auto* l = BannerAdListener()) l->OnBannerAdClick({kBannerUnit, 0});
        },
        _life);
    _banner = strip;
    // The canvas grows and shrinks with the window: keep the strip on the bottom edge.
    if (_bannerPoller != 0) Engine::Instance().RemovePoller(_bannerPoller);
    _bannerPoller = Engine::Instance().AddPoller([this] { PlaceBanner(); }, _life);
  }
  _bannerRoot->SetActive(true);
  // Placed at once instead of waiting for the poller's next turn.
  PlaceBanner();
  Log::Info("ads: banner shown at the bottom");
  // Every call reports an impression, also when the banner was already on screen.
  Engine::Instance().After(
      0,
      [this] {
        if (auto* l = BannerAdListener()) l->OnBannerAdImpression({kBannerUnit, 0});
      },
      Clock::Real, _life);
}

void DesktopAdNetwork::PlaceBanner() {
  Node* strip = _banner.Get();
  Node* root = _bannerRoot.Get();
  // The poller can outlive the nodes, so either may be null here.
  if (!strip || !root) return;
  const Vec2 size = root->GetComponent<Canvas>()->Size();
  // The origin is the centre of the canvas and y points up. At a height of 1334 the strip's centre
  // lands at -667 + 50 = -617, so it covers -667 to -567.
  strip->localPosition = {0, -size.y / 2 + kBannerHeight / 2, 0};
}

}  // namespace platform
