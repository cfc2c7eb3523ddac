#pragma once
// The online-time counter: how long the player has had the cash-out feature running, kept across
// runs, for the online-time reward row of the sign-in screen. It counts while shown (the cash-out
// feature on) on the engine's real clock, which no change of the device's or the server's clock
// moves, ticking once a second; the total seconds (up to the row's last target) are stored every
// minute, when it is hidden, when the app goes to the background and at the end. A store written
// before the total was kept is read from its minutes and seconds.
#include <chrono>
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/timer_handle.h"

namespace Velnora {

class OnlineOften : public platform::Behaviour {
 public:
  static constexpr const char* kTotalKey = "OnlineOftenTotalSeconds";
  static constexpr const char* kMinutesKey = "OnlineOftenMinutes";
  static constexpr const char* kSecondsKey = "OnlineOftenSeconds";
  // The sign-in row's countdown stops at its last target: no more time is needed.
  static constexpr int64_t kMaxSeconds = int64_t{25} * 60;

  using Span = std::chrono::milliseconds;

  // The hint mark on the sign-in entry, set in the scene.
  platform::NodeRef _signTips;

  Span _orderTime{0};
  Span _onlineOftenTime{0};
  double _lastTime = 0.0;  // the real clock when this run's counting started
  bool _isOnlineOften = false;

  // The accumulated online time; zero until the first tick after a reset.
  Span GetOnlineOftenTime() const { return _isOnlineOften ? _orderTime : Span(0); }
  // Back to zero (the sign-in screen after the last online reward).
  void DesInfo();
  // Deletes the stored time (with the credit of the last online reward).
  static void ForgetStored();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Tick();
  // Stores the total seconds counted.
  void Store();

 private:
  static double RealNow();
  double _storedAt = 0.0;
  bool _counting = false;
};

}  // namespace Velnora
