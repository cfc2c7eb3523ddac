/*
 * Waits for the first GameStart event, logs the milliseconds since the given start time and then
 * stops listening.
 */
#include "app/scene/start_up_timer.h"

#include <string>

#include "platform/core/log.h"
#include "util/event_dispatcher.h"

namespace app {
namespace {

std::chrono::steady_clock::time_point gStarted;
const int gIdentity = 0;

// Called once to add and again to remove. Both handlers carry the address of gIdentity, which
// marks them as the same listener although they are separate objects.
ToolUtil::EventHandler Handler() {
  return ToolUtil::EventHandler::Of(
      [](const ToolUtil::EventArgs&) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStarted).count();
        platform::Log::Info("app: first GameStart " + std::to_string(static_cast<int>(ms)) +
                            " ms after start");
        ToolUtil::EventDispatcher::Global().RemoveEventListener(ToolUtil::EventEnum::GameStart, Handler());
      },
      &gIdentity);
}

}  // namespace

void StartUpTimer::Watch(std::chrono::steady_clock::time_point started) {
  gStarted = started;
  ToolUtil::EventDispatcher::Global().AddEventListener(ToolUtil::EventEnum::GameStart, Handler());
}

}  // namespace app
