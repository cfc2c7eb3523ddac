#pragma once
// The online-time counter: how long the player has had the cash-out feature running, kept across
// runs, for the online-time reward row of the sign-in screen. It counts while shown (the cash-out
// feature on), ticking once a second; the time is stored every minute, when it is hidden, when the
// app goes to the background and at the end, as minutes (0 to 59; whole hours are not kept) and
// seconds.
#include <chrono>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/timer_handle.h"
#include "util/date_time_util.h"

namespace Velnora {

class OnlineOften : public platform::Behaviour {
 public:
  static constexpr const char* kMinutesKey = "OnlineOftenMinutes";
  static constexpr const char* kSecondsKey = "OnlineOftenSeconds";
  // The sign-in screen's index of the next online reward.
  static constexpr const char* kSignDayIndexKey = "SignViewDayIndex";

  using Span = std::chrono::milliseconds;

  platform::NodeRef _signTips;  // the hint mark on the sign-in entry, set in the scene

  Span _orderTime{0};
  Span _onlineOftenTime{0};
  Util::DateTime _dateTime{};
  Util::DateTime _lastTime{};
  bool _isOnlineOften = false;

  // The accumulated online time; zero until the first tick after a reset.
  Span GetOnlineOftenTime() const { return _isOnlineOften ? _orderTime : Span(0); }
  // Back to zero (the sign-in screen after the last online reward).
  void DesInfo();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Tick();
  // Stores the minutes and seconds of the time counted.
  void Store();

 private:
  Util::DateTime _storedAt{};
  bool _counting = false;
};

}  // namespace Velnora
