/*
 * Stands in for an advert network under a test's control: showing an advert records it and spends
 * the loaded flag, and listener events go out when the test calls the matching method. Each event
 * asks for the current listener and calls it before returning; with no listener set the event is
 * lost, not queued. Rewarded and interstitial shows sit in separate lists, so a show id of 0 means
 * the latest of that kind.
 */
#include "platform/ads/scripted_ad_bridge.h"

namespace platform {
namespace {

constexpr const char* kRewardedUnit = "scripted-rewarded";
constexpr const char* kInterstitialUnit = "scripted-interstitial";
constexpr const char* kBannerUnit = "scripted-banner";

// Passes a non-zero id through without looking it up and turns 0 into the newest id: after shows 4
// and 7, 0 gives 7 and 4 stays 4. With no shows yet, 0 stays 0.
uint64_t Latest(const std::vector<ScriptedAdBridge::Show>& shows, uint64_t showId) {
  if (showId != 0) return showId;
  return shows.empty() ? 0 : shows.back().id;
}

}  // namespace

// The loaded flag is cleared but not checked, so a show is recorded and gets an id even when
// nothing was loaded.
uint64_t ScriptedAdBridge::ShowRewardedVideo(const std::string& entryName) {
  _rewardedLoaded = false;
  _rewardedShows.push_back({NextShowId(), entryName});
  return _rewardedShows.back().id;
}

uint64_t ScriptedAdBridge::ShowInterstitial(const std::string& entryName) {
  _interstitialLoaded = false;
  _interstitialShows.push_back({NextShowId(), entryName});
  return _interstitialShows.back().id;
}

AdInfo ScriptedAdBridge::RewardedInfo(uint64_t showId) const {
  return {kRewardedUnit, Latest(_rewardedShows, showId)};
}

AdInfo ScriptedAdBridge::InterstitialInfo(uint64_t showId) const {
  return {kInterstitialUnit, Latest(_interstitialShows, showId)};
}

void ScriptedAdBridge::RewardedPlayStart(uint64_t showId) {
  if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayStart(RewardedInfo(showId));
}

void ScriptedAdBridge::RewardedPlayFail(int code, const std::string& message, uint64_t showId) {
  if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayFail(RewardedInfo(showId), code, message);
}

void ScriptedAdBridge::RewardedClicked(uint64_t showId) {
  if (auto* l = RewardedListener()) l->OnRewardedVideoAdPlayClicked(RewardedInfo(showId));
}

void ScriptedAdBridge::RewardedReward(uint64_t showId) {
  if (auto* l = RewardedListener()) l->OnReward(RewardedInfo(showId));
}

void ScriptedAdBridge::RewardedClosed(uint64_t showId) {
  if (auto* l = RewardedListener()) l->OnRewardedVideoAdClosed(RewardedInfo(showId));
}

void ScriptedAdBridge::FinishRewarded(RewardedOutcome outcome, uint64_t showId) {
  // Resolved once for the whole run, because a listener may start another show from inside an
  // event. If show 3 is the latest and its reward starts show 4, the close still carries 3.
  showId = Latest(_rewardedShows, showId);
  switch (outcome) {
    case RewardedOutcome::Watched:
      RewardedPlayStart(showId);
      RewardedReward(showId);
      RewardedClosed(showId);
      break;
    case RewardedOutcome::Skipped:
      RewardedPlayStart(showId);
      RewardedClosed(showId);
      break;
    // A failed run sends neither start nor close, so the failure is the last event the listener
    // gets for this show.
    case RewardedOutcome::Failed: RewardedPlayFail(-1, "scripted play failure", showId); break;
  }
}

void ScriptedAdBridge::InterstitialShown(uint64_t showId) {
  if (auto* l = InterstitialAdListener()) l->OnInterstitialAdShow(InterstitialInfo(showId));
}

void ScriptedAdBridge::InterstitialClicked(uint64_t showId) {
  if (auto* l = InterstitialAdListener()) l->OnInterstitialAdClick(InterstitialInfo(showId));
}

void ScriptedAdBridge::InterstitialClosed(uint64_t showId) {
  if (auto* l = InterstitialAdListener()) l->OnInterstitialAdClose(InterstitialInfo(showId));
}

// Banner shows are recorded without an id, so banner events carry 0.
void ScriptedAdBridge::BannerImpression() {
  if (auto* l = BannerAdListener()) l->OnBannerAdImpression({kBannerUnit, 0});
}

void ScriptedAdBridge::BannerClick() {
  if (auto* l = BannerAdListener()) l->OnBannerAdClick({kBannerUnit, 0});
}

}  // namespace platform
