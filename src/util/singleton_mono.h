#pragma once
// A persistent single instance: made on first use on its own object (named after T's type name),
// kept across scene changes, alive until the app ends.
//   class LanguageManager : public Velnora::ToolUtil::SingletonMono<LanguageManager> { ... };
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "util/type_name.h"

namespace Velnora::ToolUtil {

template <class T>
class SingletonMono : public platform::Behaviour {
 public:
  static T* Instance() {
    if (T* known = _instance.Get()) return known;
    platform::Node* holder = platform::Node::Create(util::ShortTypeName(typeid(T)));
    platform::Node::DontDestroyOnLoad(holder);
    T* made = holder->template AddComponent<T>();
    _instance = made;
    return made;
  }

 private:
  static inline platform::WeakRef<T> _instance;
};

}  // namespace Velnora::ToolUtil
