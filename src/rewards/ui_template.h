#pragma once
// The pop-up base of the sign-in screen: the panel pops in when the screen shows, and the close
// button shrinks it away before the screen hides.
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace platform {
class Button;
}

namespace Velnora {

class UITemplate : public platform::Behaviour {
 public:
  platform::NodeRef _all;  // the panel that pops
  platform::WeakRef<platform::Button> _colseBtn;

  static constexpr float kPopFrom = 0.5f;
  static constexpr float kPopSeconds = 0.3f;

  void Start() override;
  void OnEnable() override;

 protected:
  void OnClickClose();
};

}  // namespace Velnora
