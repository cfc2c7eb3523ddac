/*
 * Holds the one advert policy of the app and forwards small requests to the native plugin. Init
 * picks the policy from the settings and starts it; callers test `isOK` before they use `ad`.
 * Shutdown returns to the state before Init, so Init can run again.
 */
#include "services/ads/c_ad.h"

#include "platform/core/settings.h"
#include "platform/native/native_plugin.h"
#include "services/ads/c_ad_tarvo.h"
#include "services/ads/c_ad_velnora.h"
#include "services/analytics/c_data.h"
#include "services/analytics/c_data_even_name.h"
#include "util/log_utility.h"

namespace Velnora::Ad {
namespace {

void Log(const std::string& text) { LogUtility::instance.Log(text); }

std::unique_ptr<CAdBase> MakePolicy() {
  const std::string policy = platform::Settings::Current().GetString(CAd::SETTING_POLICY, "network");
  if (policy == "test") return std::make_unique<CAdVelnora>();
  // An unknown name is only logged and falls through to the network policy.
  if (policy != "network")
    Log(std::string(CAd::TAG) + " unknown advert policy \"" + policy + "\"; using the network");
  return std::make_unique<CAdTarvo>();
}

}  // namespace

CAd& CAd::instance() {
  static CAd facade;
  return facade;
}

platform::NativePlugin& CAd::VelnoraNativePluginClass() { return platform::NativePlugin::Current(); }

void CAd::Init() {
  if (isOK) {
    Log(std::string(TAG) + " Init already done; ignored");
    return;
  }
  Analytics::CData::LogEvent(Analytics::CDataEvenName::C_Init);
  ad = MakePolicy();
  ad->Init();
  // Set only after the policy exists and has started, so `isOK` implies a usable `ad`.
  isOK = true;
  // Called for its log line and analytics event; the code itself is not needed here.
  getCountry();
}

void CAd::Shutdown() {
  ad.reset();
  isOK = false;
  isReview = false;
}

std::string CAd::getCountry() {
  std::string code = VelnoraNativePluginClass().GetCountry();
  Log(std::string(TAG) + " getCountry " + code);
  Analytics::CData::LogEvent("Country_" + code);
  return code;
}

std::string CAd::getISO3Country() {
  std::string code = VelnoraNativePluginClass().GetISO3Country();
  Log(std::string(TAG) + " getISO3Country " + code);
  Analytics::CData::LogEvent("ISO3Country_" + code);
  return code;
}

void CAd::AskForReviewNow() {
  // navigateToMarket neither checks nor sets this flag, so opening the store that way does not use
  // up the one request.
  if (isReview) return;
  isReview = true;
  VelnoraNativePluginClass().NavigateToMarket();
}

void CAd::vibrateShort() { VelnoraNativePluginClass().VibrateShort(); }

void CAd::vibrateLong() { VelnoraNativePluginClass().VibrateLong(); }

void CAd::shareApp() { VelnoraNativePluginClass().ShareApp(); }

void CAd::navigateToMarket() { VelnoraNativePluginClass().NavigateToMarket(); }

}  // namespace Velnora::Ad
