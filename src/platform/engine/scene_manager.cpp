/*
 * Keeps build functions by name and passes loads to the engine core, at once between ticks or as a
 * request left pending during one.
 */
#include "platform/engine/scene_manager.h"

#include <map>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"

namespace platform {
namespace {
// A function-local static exists from its first use, so registering during static initialisation
// works too.
std::map<std::string, std::function<void()>, std::less<>>& Registry() {
  static std::map<std::string, std::function<void()>, std::less<>> scenes;
  return scenes;
}
}  // namespace

void SceneManager::Register(const std::string& name, std::function<void()> build) {
  Registry()[name] = std::move(build);
}

void SceneManager::Load(const std::string& name, std::function<void()> build) {
  auto& core = Engine::Instance().Core();
  if (core.inTick) {
    // There is one pending slot: a second Load in the same tick replaces the first.
    core.loadPending = true;
    core.pendingSceneName = name;
    core.pendingSceneBuild = std::move(build);
    return;
  }
  core.PerformSceneLoad(name, build);
}

void SceneManager::Load(const std::string& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Log::Error("scene: no scene named \"" + name + "\"");
    return;
  }
  Load(name, it->second);
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Instance().Core().activeScene; }
void SceneManager::Reset() { Registry().clear(); }

}  // namespace platform
