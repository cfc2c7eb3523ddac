#pragma once
// The cash-out module's scene: the state object on a canvas of its own above the game screen, the
// manager, the cash-out strip under the game's top bar, and the two currency screens. The reward
// features build their screens into the slots below and hand them to the manager.
namespace platform {
class Node;
}
namespace Velnora {
class CashOutManger;
class CashOutView;
class CurrencyView;
}  // namespace Velnora

struct CashOutScreens {
  platform::Node* root = nullptr;  // the canvas with the CashOutInstance
  Velnora::CashOutManger* manager = nullptr;
  Velnora::CashOutView* cashOutView = nullptr;
  Velnora::CurrencyView* paypalView = nullptr;
  Velnora::CurrencyView* amazonView = nullptr;
  // Empty, inactive objects under the root for the reward features' screens: the phone-prize view
  // and the flying cash (found by CashOutInstance by name), and the receipt, sign-in, online-time,
  // chest and time-left screens (the manager's fields stay empty until a screen is handed over).
  platform::Node* iphone12Slot = nullptr;
  platform::Node* currencyFlySlot = nullptr;
  platform::Node* rewardsSlot = nullptr;

  // Builds the module into the current scene; the manager wakes at once and switches the module
  // from the redeem client's status.
  static CashOutScreens Build();
};
