/*
 * Guards every click, from code or input, with one check before running the listeners, and clones
 * the button's settings without its listeners or pressed state.
 */
#include "platform/engine/button.h"

namespace platform {

bool Button::CanClick() const { return interactable && IsActiveAndEnabled(); }

bool Button::Click() {
  if (!CanClick()) return false;
  onClick.Invoke();
  return true;
}

std::unique_ptr<Component> Button::Clone() const {
  auto b = std::make_unique<Button>();
  b->SetEnabled(Enabled());
  b->interactable = interactable;
  b->transition = transition;
  b->pressedColor = pressedColor;
  b->disabledColor = disabledColor;
  return b;
}

}  // namespace platform
