/*
 * Keeps the state that advert policies share: the place, callbacks and number of one rewarded and
 * one interstitial request, and the time of the last advert. A Show call stores the request and
 * reports it; an outcome method later reports the result, clears the request and runs the matching
 * callback. ShowAdAnyway decides whether an interstitial is due, using the stored time, a random
 * draw and a call counter. No advert is played by the code here.
 */
#include "services/ads/c_ad_base.h"

#include <chrono>
#include <cstdlib>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/preference_keys.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_store.h"
#include "services/analytics/c_data.h"
#include "services/analytics/c_data_even_name.h"
#include "util/date_time_util.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/random_x.h"
#include "util/tips/tips_view.h"
#include "util/tool.h"

namespace Velnora::Ad {
namespace {

using Analytics::CData;
using Analytics::CDataEvenName;
using Util::DateTimeUtil;

void Log(const std::string& text) { LogUtility::instance.Log(text); }

std::string Now() { return DateTimeUtil::Format(DateTimeUtil::Now()); }

void OpenLoadUI() { ToolUtil::TipsView::Instance()->OpenLoadUI(); }
void CloseLoadUI() { ToolUtil::TipsView::Instance()->CloseLoadUI(); }

}  // namespace

CAdBase::CAdBase() : _life(platform::Lifetime::Acquire()) {
  Log(TAG + "CAdBase");
  // Stamps the present over any time stored by an earlier run, so the wait of AD_Between seconds
  // starts afresh with each policy object.
  setAdLastTime();
}

CAdBase::~CAdBase() { platform::Lifetime::Kill(_life); }

void CAdBase::Init() { Log(TAG + "Init"); }

void CAdBase::ShowRewardAd(const std::string& scenes, const std::string& position, Reward_Succe_Call success,
                           Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
  Log(TAG + "ShowRewardAd");
  // 0 means that no request is open. The replaced request's three callbacks are overwritten below
  // and none of them runs.
  if (_rewardRequest != 0)
    Log(TAG + "ShowRewardAd replaces the rewarded request in progress; its outcome is dropped");
  // Stays up until the advert shows or the request ends; a click report does not close it.
  OpenLoadUI();
  rewardAdScenes = scenes;
  rewardAdPosition = position;
  Ad_Succed_Call = std::move(success);
  Ad_Fail_Call = std::move(fail);
  Ad_Noad_Call = std::move(noAd);
  // Rewarded and interstitial requests draw from the same counter, so no two share a number.
  _rewardRequest = ++_lastRequest;
  ReportReward(CDataEvenName::C_Ad_Rewarded_WillDidShow);
}

// Leaves the request open: the callback waits for a later skip, reward or error.
void CAdBase::RewardAdShowSucce() {
  CloseLoadUI();
  ReportReward(CDataEvenName::C_Ad_Rewarded_Show_Succed);
}

void CAdBase::RewardAdShowError() {
  CloseLoadUI();
  ReportReward(CDataEvenName::C_Ad_Rewarded_Show_Error);
  // A failed showing ends like a missing advert: the caller gets the no-advert callback, not the
  // skip one.
  EndRewardRequest(Ad_Noad_Call);
}

void CAdBase::RewardAdNoAd() {
  CloseLoadUI();
  ReportReward(CDataEvenName::C_Ad_Rewarded_Show_NoAd);
  EndRewardRequest(Ad_Noad_Call);
}

void CAdBase::RewardAdShowClicked() { ReportReward(CDataEvenName::C_Ad_Rewarded_Clicked); }

void CAdBase::RewardAdSkip() {
  CloseLoadUI();
  ReportReward(CDataEvenName::C_Ad_Rewarded_Skip);
  EndRewardRequest(Ad_Fail_Call);
}

void CAdBase::RewardAdReward() {
  CloseLoadUI();
  ReportReward(CDataEvenName::C_Ad_Rewarded_Reward);
  EndRewardRequest(Ad_Succed_Call);
  // A watched rewarded advert restarts the interval too, so ShowAdAnyway holds back interstitials
  // for a while; a skipped one does not.
  setAdLastTime();
}

void CAdBase::ShowAdAnyway(const std::string& scenes, const std::string& position, In_Close_Call close) {
  CData::LogAdEvent(CDataEvenName::C_Ad_showAdAnyway, scenes, position);
  const double r = RandomX::NextDouble();
  // Each rule is tested only when the one before held.
  const bool requested = position == CDataEvenName::C_Replay ||
                         (checkAdTimeOut() && r < AD_Random && showAdAnywayNum > AD_Level);
  // C_Replay bypasses interval, chance and level alike.
  if (requested) {
    ShowInterstitialAd(scenes, position, std::move(close));
  } else if (close) {
    // With no advert due, the close action runs at once, so the caller's flow continues either
    // way.
    close();
  }
  // Raised after the rule was tested, so a call is judged by those before it. Declined calls count
  // as well.
  showAdAnywayNum += 1;
}

void CAdBase::ShowInterstitialAd(const std::string& scenes, const std::string& position,
                                 In_Close_Call close) {
  if (_interstitialRequest != 0)
    Log(TAG + "ShowInterstitialAd replaces the interstitial in progress; its close is dropped");
  interstitialAdScenes = scenes;
  interstitialAdPosition = position;
  Ad_Close_Call = std::move(close);
  _interstitialRequest = ++_lastRequest;
  ReportInterstitial(CDataEvenName::C_Ad_Interstitial_WillDidShow);
  showAdAnywayNum += 1;
}

void CAdBase::InterstitialAdShowSucce() { ReportInterstitial(CDataEvenName::C_Ad_Interstitial_Show_Succed); }

void CAdBase::InterstitialAdClicked() { ReportInterstitial(CDataEvenName::C_Ad_Interstitial_Clicked); }

void CAdBase::InterstitialAdClose() {
  // Stamped before the close action runs, so a ShowAdAnyway made from that action already meets
  // the new interval.
  setAdLastTime();
  EndInterstitialRequest();
}

// Leaves the last advert time alone, since nothing was shown.
void CAdBase::InterstitialAdNoAd() {
  ReportInterstitial(CDataEvenName::C_Ad_Interstitial_Show_NoAd);
  EndInterstitialRequest();
}

void CAdBase::BannerAdShowSucce() {
  CData::LogAdEvent(CDataEvenName::C_Ad_Banner_Show_Succed, bannerAdScenes, bannerAdPosition);
}

void CAdBase::ShowBannerAd(const std::string& scenes, const std::string& position) {
  Log(TAG + "ShowBanner");
  bannerAdScenes = scenes;
  bannerAdPosition = position;
  CData::LogAdEvent(CDataEvenName::C_Ad_Banner_Load_Succed, scenes, position);
}

void CAdBase::HideBannerAd(const std::string& scenes, const std::string& position) {
  Log(TAG + "HideBanner");
  CData::LogAdEvent(CDataEvenName::C_Ad_Banner_DidHide, scenes, position);
}

std::string CAdBase::getAdLastTime() {
  auto& prefs = platform::Prefs();
  // With nothing stored the answer is the present, which makes the elapsed time about 0; the value
  // is not saved here.
  AD_Last_time = prefs.HasKey(AD_LAST_TIME_KEY) ? prefs.GetString(AD_LAST_TIME_KEY) : Now();
  return AD_Last_time;
}

bool CAdBase::checkAdTimeOut() {
  const std::string stored = getAdLastTime();
  const auto now = DateTimeUtil::Now();
  // The system only writes the stored form; anything else (a damaged store) counts as an advert just now.
  const auto parsed = DateTimeUtil::Parse(stored);
  if (!parsed) Log(TAG + " checkAdTimeOut cannot read the last advert time \"" + stored + "\"; taken as now");
  const auto last = parsed.value_or(now);
  // The absolute value covers a clock that was set back: a last advert at 10:00:00 and a clock now
  // at 09:50:00 give 600 seconds, where -600 would block adverts until the clock caught up.
  const auto elapsed = std::llabs(std::chrono::duration_cast<std::chrono::seconds>(now - last).count());
  Log(TAG + " checkAdTimeOut pauseT:" + DateTimeUtil::Format(last) + " resumeT:" + DateTimeUtil::Format(now) +
      " tsSub.Seconds" + std::to_string(elapsed));
  // Exactly AD_Between seconds is enough.
  if (elapsed < AD_Between) {
    Log(TAG + " checkAdTimeOut Bennn");
    return false;
  }
  Log(TAG + " checkAdTimeOut show");
  return true;
}

void CAdBase::setAdLastTime() {
  AD_Last_time = Now();
  auto& prefs = platform::Prefs();
  prefs.SetString(AD_LAST_TIME_KEY, AD_Last_time);
  prefs.Save();
}

// Returns a count, not a time: WatchedAdBookkeeping adds 1 per tag, and a tag without a stored
// value gives 0.
int CAdBase::getShowAdTimeByTag(const std::string& tag) { return JexNS::JexStore::GetInt(tag, 0); }

// `action` refers to one of the three fields cleared below, so it must be moved out before they
// are set to null. With no request open the fields are empty, and a second outcome, such as a skip
// after a reward, runs nothing.
void CAdBase::EndRewardRequest(std::function<void()>& action) {
  // Out of the class-wide fields first: the action may start the next request.
  auto run = std::move(action);
  Ad_Succed_Call = nullptr;
  Ad_Fail_Call = nullptr;
  Ad_Noad_Call = nullptr;
  // Cleared before the action runs; done afterwards, it would wipe the number of a request the
  // action had just started.
  _rewardRequest = 0;
  if (run) run();
}

void CAdBase::EndInterstitialRequest() {
  auto run = std::move(Ad_Close_Call);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  Ad_Close_Call = nullptr;
  _interstitialRequest = 0;
  if (run) run();
}

// Raises the stored counters before sending the messages and checking the unlocking, so whatever
// reacts to them can read the new counts.
void CAdBase::WatchedAdBookkeeping() {
  JexNS::JexApi::IncShowAdNumber();
  for (const auto& tag : ToolUtil::Tool::GetStringArray(PreferenceKeys::CashShowADKeys)) {
    if (tag.empty()) continue;  // an empty line names no counter
    JexNS::JexStore::AddInt(tag, 1);
  }
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::AddOrderDeliveryShowAD);
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::IsTimeType);
  CashOutInstance::Instance().CurrencyIsUnlocking();
}

void CAdBase::ReportReward(const char* eventName) const {
  CData::LogAdEvent(eventName, rewardAdScenes, rewardAdPosition);
}

void CAdBase::ReportInterstitial(const char* eventName) const {
  CData::LogAdEvent(eventName, interstitialAdScenes, interstitialAdPosition);
}

}  // namespace Velnora::Ad
