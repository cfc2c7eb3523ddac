/*
 * Answers the native plugin calls on the desktop through the locale, the settings, the URL opener
 * and the log.
 */
#include "platform/native/desktop_native_plugin.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/native/locale_country.h"
#include "platform/native/url_opener.h"

namespace platform {

std::string DesktopNativePlugin::GetCountry() { return LocaleCountry::FromEnvironment(); }

std::string DesktopNativePlugin::GetISO3Country() {
  // An unknown country arrives here as "" and stays "", since Iso3Of accepts only two-character
  // codes.
  return LocaleCountry::Iso3Of(LocaleCountry::FromEnvironment());
}

void DesktopNativePlugin::NavigateToMarket() {
  const std::string url = Settings::Current().GetString("store.url");
  if (url.empty()) {
    Log::Warn("native: no store page configured (store.url)");
    return;
  }
  // The result is dropped because Open logs its own failures; the caller learns nothing of them.
  UrlOpener::Current().Open(url);
}

void DesktopNativePlugin::ShareApp() {
  Log::Info("native: share app (nothing to share with on the desktop)");
}

void DesktopNativePlugin::VibrateShort() { Log::Info("native: short vibration"); }

void DesktopNativePlugin::VibrateLong() { Log::Info("native: long vibration"); }

}  // namespace platform
