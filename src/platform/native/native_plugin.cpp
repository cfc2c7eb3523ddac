/*
 * Holds the one process-wide plugin, creating the desktop one on first use.
 */
#include "platform/native/native_plugin.h"

#include "platform/native/desktop_native_plugin.h"

namespace platform {
namespace {

std::unique_ptr<NativePlugin>& Slot() {
  static std::unique_ptr<NativePlugin> plugin = std::make_unique<DesktopNativePlugin>();
  return plugin;
}

}  // namespace

NativePlugin& NativePlugin::Current() { return *Slot(); }

void NativePlugin::Install(std::unique_ptr<NativePlugin> plugin) {
  // Null restores the desktop plugin. The replaced plugin is destroyed, which invalidates
  // references from Current().
  Slot() = plugin ? std::move(plugin) : std::make_unique<DesktopNativePlugin>();
}

}  // namespace platform
