#pragma once
// Marks the one long-lived tool object of the cash-out module; later copies remove themselves.
#include "platform/engine/behaviour.h"

namespace Velnora::ToolUtil {

class VelnoraToolUtil : public platform::Behaviour {
 public:
  static inline bool IsVelnoraToolUtil = false;
  void Awake() override;
};

}  // namespace Velnora::ToolUtil
