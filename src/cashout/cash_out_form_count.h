#pragma once
// Marks a pop-up form of the cash-out module: tells the manager when the form shows and hides, so
// the game stays paused while any such form is open. Each form has its own identity in the message,
// so a form shown twice counts once.
#include <cstdint>
#include <memory>

#include "platform/engine/behaviour.h"

namespace Velnora {

class CashOutFormCount : public platform::Behaviour {
 public:
  CashOutFormCount();
  void OnEnable() override;
  void OnDisable() override;
  std::unique_ptr<platform::Component> Clone() const override;
  int64_t FormId() const { return _formId; }

 private:
  void Send(bool opened) const;
  int64_t _formId;
};

}  // namespace Velnora
