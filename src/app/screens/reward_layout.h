#pragma once
// The reward screens of the cash-out module built into its scene and handed to the manager: the
// receipt screen, the time-left screen and the online counter under "Rewards", the flying cash in
// its own slot.
struct CashOutScreens;

namespace Velnora {
class RecvieView;
class TimeleftView;
class OnlineOften;
class CurrencyFlyCash;
}  // namespace Velnora

struct RewardScreens {
  Velnora::RecvieView* recvieView = nullptr;
  Velnora::TimeleftView* timeleftView = nullptr;
  Velnora::OnlineOften* onlineOften = nullptr;
  Velnora::CurrencyFlyCash* flyCash = nullptr;

  static RewardScreens Build(const CashOutScreens& cashOut);
};
