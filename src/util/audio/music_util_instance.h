#pragma once
// The one-instance access both audio managers share: made at first use on a new persistent node
// "Music"; a manager placed in a scene becomes the instance when it wakes.
#include "platform/engine/lifetime.h"
#include "platform/engine/node.h"
#include "util/audio/music_util_base.h"

namespace util {

template <class T>
class MusicUtilInstance : public MusicUtilBase {
 public:
  using MusicUtilBase::MusicUtilBase;

  static T& Instance() {
    if (T* known = _instance.Get()) return *known;
    T* made = NewMusicNode()->template AddComponent<T>();
    _instance = made;
    return *made;
  }

 protected:
  void Awake() override {
    _instance = static_cast<T*>(this);
    MusicUtilBase::Awake();
  }

 private:
  static inline platform::WeakRef<T> _instance;
};

}  // namespace util
