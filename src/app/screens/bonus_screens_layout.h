#pragma once
// The reward features' screens of the cash-out canvas: the daily sign-in with its online row, the
// chest game with its trigger on the cash-out strip, and the phone prize (entry, panel, shopping
// form). Built into the slots of the cash-out scene and handed to its manager before the module opens.
struct CashOutScreens;

namespace platform {
class Node;
}
namespace Velnora {
class SignView;
class ReasureChestMrg;
class Iphone12Panel;
class OnlineOften;
}  // namespace Velnora

struct BonusScreens {
  Velnora::SignView* signView = nullptr;
  Velnora::ReasureChestMrg* chests = nullptr;
  platform::Node* chestButton = nullptr;
  Velnora::Iphone12Panel* phonePanel = nullptr;
  platform::Node* phoneButton = nullptr;

  static BonusScreens Build(CashOutScreens& screens);
  // The sign-in's online row reads and resets the online-time counter.
  void ConnectOnlineTime(Velnora::OnlineOften& counter) const;
};

// One screen each (bonus_screens_layout.cpp puts them together).
Velnora::SignView* BuildSignView(platform::Node* parent, CashOutScreens& screens);
Velnora::ReasureChestMrg* BuildChestGame(platform::Node* parent, CashOutScreens& screens,
                                         platform::Node*& trigger);
Velnora::Iphone12Panel* BuildPhonePrize(CashOutScreens& screens, platform::Node*& entry);
