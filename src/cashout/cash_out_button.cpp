/*
 * Adds a click listener to the button on a node, tied to the life of `owner` rather than to that
 * of the button.
 */
#include "cashout/cash_out_button.h"

#include <utility>

#include "platform/engine/button.h"
#include "platform/engine/node.h"

namespace Velnora {

void CashOutButton::Bind(const platform::NodeRef& button, std::function<void()> click,
                         platform::Lifetime owner) {
  if (platform::Node* node = button.Get())
    if (auto* clickable = node->GetComponent<platform::Button>())
      clickable->AddListener(std::move(click), owner);
}

}  // namespace Velnora
