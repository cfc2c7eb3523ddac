/*
 * Hands a delayed action to the engine's game clock; an empty action is dropped without being
 * scheduled.
 */
#include "util/wait_to_do_something.h"

#include "platform/engine/engine.h"

namespace Velnora::ToolUtil {

void WaitToDoSomething::WaitForTimeToDo(float time, std::function<void()> del, platform::Lifetime owner) {
  if (!del) return;
  platform::Engine::Instance().After(time, std::move(del), platform::Clock::Game, owner);
}

}  // namespace Velnora::ToolUtil
