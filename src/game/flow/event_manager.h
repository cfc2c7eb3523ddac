#pragma once
// The game event hub: turns the puzzle's game events into actions of the board, the combo and
// experience, the hit points, the screens, the coin balance and the cash-out receipt.
#include <functional>

#include "util/event_dispatcher.h"

class EventManager {
 public:
  using Args = ToolUtil::EventArgs;

  static EventManager& Instance();

  void RegistEvent();
  void UnregistEvent();
  bool Registered() const { return _registered; }

  static void OnClickNum(const Args& args);
  static void UpdateGameView(const Args& args);
  static void CheckConnect(const Args& args);
  static void DownFinish(const Args& args);
  static void GamePause(const Args& args);
  static void GameStart(const Args& args);
  static void AddHp(const Args& args);
  static void SubHp(const Args& args);
  static void Replay(const Args& args);
  static void AddExp(const Args& args);
  static void UseHammer(const Args& args);
  static void CoinChange(const Args& args);
  static void CubeClearFinish(const Args& args);
  static void FreePP(const Args& args);
  static void FreeAM(const Args& args);
  static void MergePP(const Args& args);
  static void MergeAM(const Args& args);

  // The level-up interstitial has been asked for and its close has not run yet.
  static bool CallAnywayRequested() { return _callAnywayRequested; }
  static void ResetFlow();

 private:
  static void CallAnyway(const char* from);
  // `spent` stores that a first-time reward was raised: in the commit of the receipt's credit, or when
  // the receipt ends without one (at once with the module off), so an app ended while the receipt is
  // on screen offers it again.
  static void OfferReward(const char* currency, const char* eventName,
                          const std::function<void()>& spent = nullptr);
  bool _registered = false;
  static bool _callAnywayRequested;
};
