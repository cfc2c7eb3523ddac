/*
 * Measures online time as the clock time since _lastTime plus the total loaded from the
 * preferences. OnEnable sets both parts, Tick recomputes the sum and the hint mark, and Store
 * writes the sum of the latest tick. The _counting flag makes timer ticks and background events do
 * nothing while the counter is disabled.
 */
#include "rewards/online_often.h"

#include "cashout/cash_out_dates.h"
#include "platform/engine/app_events.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"

namespace Velnora {
namespace {

int64_t Seconds(OnlineOften::Span span) {
  return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

}  // namespace

void OnlineOften::Awake() {
  // On the real clock: the game's pause does not stop it.
  platform::Engine::Instance().Every(
      1.0, [this] { Tick(); }, platform::Clock::Real, Life());
  platform::AppEvents::WillEnterBackground().AddListener(
      [this] {
        if (_counting) Store();
      },
      Life());
}

void OnlineOften::OnEnable() {
  // The start time is renewed along with the loaded total, so time spent disabled is not counted.
  _lastTime = CashOutDates::Now();
  auto& prefs = platform::Prefs();
  _onlineOftenTime = prefs.HasKey(kMinutesKey) ? std::chrono::minutes(prefs.GetInt(kMinutesKey, 0)) +
                                                     std::chrono::seconds(prefs.GetInt(kSecondsKey, 0))
                                               : Span(0);
  _counting = true;
  _storedAt = _lastTime;
  Tick();
}

void OnlineOften::OnDisable() {
  if (!_counting) return;
  // Tick has to run while _counting is still true; it brings the sum up to date for Store.
  Tick();
  Store();
  _counting = false;
}

void OnlineOften::OnDestroy() {
  if (_counting) Store();
}

void OnlineOften::Tick() {
  if (!_counting) return;
  _dateTime = CashOutDates::Now();
  _orderTime = std::chrono::duration_cast<Span>(_dateTime - _lastTime) + _onlineOftenTime;
  // At 17 minutes the division by 5 gives 3, so the mark shows while the stored index is 0, 1 or
  // 2.
  const int minutes = static_cast<int>(Seconds(_orderTime) / 60 % 60);
  if (platform::Node* tips = _signTips.Get())
    tips->SetActive(platform::Prefs().GetInt(kSignDayIndexKey, 0) < minutes / 5);
  _isOnlineOften = true;
  if (_dateTime - _storedAt >= std::chrono::minutes(1)) Store();
}

void OnlineOften::Store() {
  _storedAt = _dateTime;
  const int64_t seconds = Seconds(_orderTime);
  auto& prefs = platform::Prefs();
  prefs.SetInt(kMinutesKey, static_cast<int>(seconds / 60 % 60));
  prefs.SetInt(kSecondsKey, static_cast<int>(seconds % 60));
}

void OnlineOften::DesInfo() {
  auto& prefs = platform::Prefs();
  prefs.DeleteKey(kMinutesKey);
  prefs.DeleteKey(kSecondsKey);
  _onlineOftenTime = Span(0);
  _orderTime = Span(0);
  // Without a new start time the next tick would bring the elapsed time back.
  _lastTime = CashOutDates::Now();
  _isOnlineOften = false;
}

}  // namespace Velnora
