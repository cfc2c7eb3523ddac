#pragma once
// One rolling label's state: the number rolls from `startValue` to `endValue`, `tempValue` is what
// it shows now.
#include <cstdint>
#include <functional>

#include "platform/engine/lifetime.h"

namespace platform {
class Text;
}

namespace Velnora {

struct tagDate {
  platform::WeakRef<platform::Text> label;
  float endValue = 0;
  float startValue = 0;
  bool isRolling = false;
  float tempValue = 0;
  int64_t startTime = 0;                // milliseconds
  std::function<void()> timerFunction;  // run once per frame while rolling
};

}  // namespace Velnora
