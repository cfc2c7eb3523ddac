#pragma once
// Scenes: a scene is a function that builds its nodes. Loading a scene destroys every top-level node
// that is not kept (Node::DontDestroyOnLoad), with their OnDisable/OnDestroy callbacks, then runs the
// build function. Timers, coroutines and tweens bound to the destroyed objects die with them; unowned
// ones go on.
//
// Called during a frame, the load happens at the end of that frame (step 12, after the deferred
// destruction); called between frames it happens at once.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class SceneManager {
 public:
  // Registers a scene's build function under a name (Load(name) then builds it).
  static void Register(const std::string& name, std::function<void()> build);
  static void Load(const std::string& name, std::function<void()> build);
  // A registered scene; an unknown name logs and does nothing.
  static void Load(const std::string& name);
  static const std::string& ActiveSceneName();
  static void Reset();  // forget the registered scenes and the active name (Engine::Reset calls it)
};

}  // namespace platform
