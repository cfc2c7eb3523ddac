#pragma once
// The native plugin on the desktop: the country comes from the locale, the store page is the address
// of the setting "store.url" handed to the desktop's opener, sharing and vibration write a log line.
#include "platform/native/native_plugin.h"

namespace platform {

class DesktopNativePlugin : public NativePlugin {
 public:
  std::string GetCountry() override;
  std::string GetISO3Country() override;
  void NavigateToMarket() override;
  void ShareApp() override;
  void VibrateShort() override;
  void VibrateLong() override;
};

}  // namespace platform
