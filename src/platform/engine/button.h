#pragma once
// A pressable UI element. A press that goes down on the button and comes up over it (and was not
// turned into a scroll drag) clicks it: onClick's listeners run in the input step of the frame of the
// release. The area is the node's RectSize, else its Image's sprite size. Nested elements bubble: a
// press on a child Image/Text clicks the nearest Button above it. A non-interactable or disabled
// button swallows the press (it is still a UI element) but does not click.
#include <functional>
#include <memory>

#include "platform/engine/callback_list.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace platform {

class Button : public Component {
 public:
  bool interactable = true;
  // Tint for the renderer while pressed / not interactable (multiplies the Image colour);
  // `transition` false draws no tint.
  bool transition = true;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  CallbackList<> onClick;

  int AddListener(std::function<void()> fn, Lifetime owner = {}) {
    return onClick.AddListener(std::move(fn), owner);
  }
  void RemoveAllListeners() { onClick.RemoveAllListeners(); }
  // Runs the listeners now when the button is interactable, enabled and active (what a click does).
  bool Click();
  bool IsPressed() const { return _pressed; }
  bool CanClick() const;

  // A copy has no listeners (runtime listeners are not copied).
  std::unique_ptr<Component> Clone() const override;
  Button() = default;

 private:
  friend class EngineCore;
  friend class InputState;
  bool _pressed = false;
};

}  // namespace platform
