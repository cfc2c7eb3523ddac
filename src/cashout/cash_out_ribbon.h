#pragma once
// A decoration of the cash-out screens that turns 100 degrees per second.
#include "platform/engine/behaviour.h"

namespace Velnora {

class CashOutRibbon : public platform::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  float _speed = 0.0f;  // not used
  float _loadingZ = 0.0f;
  void Update(float dt) override;
};

}  // namespace Velnora
