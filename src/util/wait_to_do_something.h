#pragma once
// Delayed actions on the game clock (they stand still while the time scale is 0).
#include <functional>

#include "platform/engine/lifetime.h"
#include "util/singleton_mono.h"

namespace Velnora::ToolUtil {

class WaitToDoSomething : public SingletonMono<WaitToDoSomething> {
 public:
  // Runs `del` after `time` seconds of game time. Each call waits on its own and nothing cancels it:
  // a screen that is closed meanwhile still gets its action. Only when `owner` is given and that
  // object is destroyed by then is the action dropped (it would reach freed memory).
  void WaitForTimeToDo(float time, std::function<void()> del, platform::Lifetime owner = {});
};

}  // namespace Velnora::ToolUtil
