#pragma once
// The cash-out manager. The game reads its two flags: whether the module is switched on, and how many
// cash-out forms are open (the game stays paused while any is).

namespace Velnora {

class CashOutManger {
 public:
  static bool CashOutBool;
  static int FormCount;
};

}  // namespace Velnora
