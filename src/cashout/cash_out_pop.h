#pragma once
// The opening and closing motion of the module's forms.
#include <functional>

#include "platform/engine/lifetime.h"

namespace platform {
class Node;
}

namespace Velnora {

class CashOutPop {
 public:
  // From `from` to full size over `seconds` (ease in-out-back).
  static void In(platform::Node* content, float from, float seconds);
  // To nothing over 0.3 s (ease in-back), then `then` (bound to `owner`).
  static void Out(platform::Node* content, std::function<void()> then, platform::Lifetime owner);
};

}  // namespace Velnora
