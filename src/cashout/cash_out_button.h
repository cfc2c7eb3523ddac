#pragma once
// The click of a button that a layout hands to a screen as a node; a missing node or a node
// without a button is skipped.
#include <functional>

#include "platform/engine/lifetime.h"

namespace Velnora {

class CashOutButton {
 public:
  // `click` runs on each click of the button on `button` while `owner` lives.
  static void Bind(const platform::NodeRef& button, std::function<void()> click, platform::Lifetime owner);
};

}  // namespace Velnora
