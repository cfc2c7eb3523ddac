#pragma once
// A scene single instance: the first T found in the loaded scene, else a new object named after T's
// full type name. It goes with its scene; the next use after a scene change finds or makes a new one.
//   class TipsView : public Velnora::ToolUtil::Singleton<TipsView> { ... };
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "util/type_name.h"

namespace Velnora::ToolUtil {

template <class T>
class Singleton : public platform::Behaviour {
 public:
  static T* Instance() {
    if (T* known = _instance.Get(); known && !known->IsDestroying()) return known;
    T* found = platform::Engine::Instance().SceneRoot()->template GetComponentInChildren<T>(true);
    if (!found) found = platform::Node::Create(util::FullTypeName(typeid(T)))->template AddComponent<T>();
    _instance = found;
    return found;
  }
  static bool exists() { return static_cast<bool>(_instance); }
  static void RemoveInstance() {
    if (T* known = _instance.Get()) platform::Node::Destroy(known->node());
    _instance.Reset();
  }

 private:
  static inline platform::WeakRef<T> _instance;
};

}  // namespace Velnora::ToolUtil
