/*
 * Answers the plugin calls with what a desktop offers: the locale environment gives the country, a
 * setting gives the store page, and the remaining calls only log.
 */
#include "platform/native/desktop_native_plugin.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/native/locale_country.h"
#include "platform/native/url_opener.h"

namespace platform {

std::string DesktopNativePlugin::GetCountry() { return LocaleCountry::FromEnvironment(); }

std::string DesktopNativePlugin::GetISO3Country() {
  // An unknown country is empty and has no three-letter code, so the result is empty too.
  return LocaleCountry::Iso3Of(LocaleCountry::FromEnvironment());
}

void DesktopNativePlugin::NavigateToMarket() {
  const std::string url = Settings::Current().GetString("store.url");
  if (url.empty()) {
    // Optional: without it the review prompt opens nothing.
    Log::Info("native: no store page configured (store.url)");
    return;
  }
  // The result is ignored because the opener logs its own failures.
  UrlOpener::Current().Open(url);
}

void DesktopNativePlugin::ShareApp() {
  Log::Info("native: share app (nothing to share with on the desktop)");
}

// A line for every merge: debug, not the terminal's.
void DesktopNativePlugin::VibrateShort() { Log::Debug("native: short vibration"); }

void DesktopNativePlugin::VibrateLong() { Log::Debug("native: long vibration"); }

}  // namespace platform
