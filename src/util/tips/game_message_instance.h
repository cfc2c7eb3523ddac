#pragma once
// The one-instance access both toast components share: the component made last is the instance, and
// the static calls go through it (logged and skipped when there is none).
#include <string>

#include "platform/core/log.h"
#include "platform/engine/lifetime.h"
#include "util/tips/game_message_util_base.h"

namespace util {

template <class T>
class GameMessageInstance : public GameMessageUtilBase {
 public:
  using GameMessageUtilBase::GameMessageUtilBase;

  // Set when the component is made; null before and after it is destroyed.
  static T* Instance() { return _instance.Get(); }
  static void NormalMessage(const std::string& info) {
    if (T* instance = Known(info)) instance->ShowNormalMessage(info);
  }
  static void SpriteMessage(const platform::Sprite* sprite, const std::string& info) {
    if (T* instance = Known(info)) instance->ShowSpriteMessage(sprite, info);
  }

 protected:
  void Awake() override {
    _instance = static_cast<T*>(this);
    GameMessageUtilBase::Awake();
  }

 private:
  static T* Known(const std::string& info) {
    T* instance = Instance();
    if (!instance) platform::Log::Warn("GameMessageUtil: no instance; message not shown: " + info);
    return instance;
  }
  static inline platform::WeakRef<T> _instance;
};

}  // namespace util
