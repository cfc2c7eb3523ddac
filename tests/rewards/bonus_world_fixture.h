#pragma once
// The reward screens as the game builds them, against the reference redeem server: the panels found
// in the cash-out scene, a stand-in receipt screen that records what was asked for, and the player's
// balances.
#include <string>

#include "cashout/cash_out_world_fixture.h"

namespace platform {
class Node;
}
namespace Velnora {
class Iphone12Panel;
class ReasureChestMrg;
class ReasureChestBtn;
}  // namespace Velnora

class BonusWorldTest : public CashOutWorldTest {
 protected:
  void SetUp() override;
  // The module on, the sign-in that opens by itself closed, a stand-in receipt screen.
  void Start();
  // The receipt asked for since the last call ("" when none), finished as not credited.
  std::string TakeReceipt();
  static float Cash(const std::string& currency);

  Velnora::Iphone12Panel* phone = nullptr;
  Velnora::ReasureChestMrg* chests = nullptr;
  Velnora::ReasureChestBtn* chestButton = nullptr;
  platform::Node* receipt = nullptr;
};
