#include "cashout/cash_out_ribbon.h"

#include <cmath>

#include "platform/engine/node.h"

namespace Velnora {

void CashOutRibbon::Update(float dt) {
  // Kept within one turn so the angle keeps its precision in a long session.
  _loadingZ = std::fmod(_loadingZ + dt * kDegreesPerSecond, 360.0f);
  node()->localRotation = {0, 0, _loadingZ};
}

}  // namespace Velnora
