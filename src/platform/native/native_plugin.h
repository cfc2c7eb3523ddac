#pragma once
// The app's native plugin, class "com.velnora.plugin.VelnoraNativePlugin": static calls without
// arguments for the country code, the store page, sharing and vibration.
#include <memory>
#include <string>

namespace platform {

class NativePlugin {
 public:
  static constexpr const char* CLASS_NAME = "com.velnora.plugin.VelnoraNativePlugin";

  virtual ~NativePlugin() = default;
  // The plugin's "getCountry": upper-case two-letter country code of the device; "" when unknown.
  virtual std::string GetCountry() = 0;
  // "getISO3Country": upper-case three-letter country code; "" when unknown.
  virtual std::string GetISO3Country() = 0;
  // "navigateToMarket", "shareApp", "vibrateShort", "vibrateLong".
  virtual void NavigateToMarket() = 0;
  virtual void ShareApp() = 0;
  virtual void VibrateShort() = 0;
  virtual void VibrateLong() = 0;

  // The process-wide plugin. Until the app installs one, the desktop plugin (desktop_native_plugin.h).
  static NativePlugin& Current();
  static void Install(std::unique_ptr<NativePlugin> plugin);
};

}  // namespace platform
