#pragma once
// The click of every button of the cash-out module, on the module's own audio manager.
namespace Velnora {

class CashOutSounds {
 public:
  static constexpr const char* kClick = "DL_Btn";
  static void Click();
};

}  // namespace Velnora
