/*
 * Keeps a running total of online time: a stored base plus the real time since enabling. A
 * one-second tick recomputes the sum and the sign-in tip; the total is stored about once a minute,
 * on entering the background and when counting ends.
 */
#include "rewards/online_often.h"

#include <algorithm>

#include "platform/engine/app_events.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "rewards/sign_view.h"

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

double OnlineOften::RealNow() { return platform::Engine::Instance().Time().unscaledTime; }

void OnlineOften::OnEnable() {
  _lastTime = RealNow();
  auto& prefs = platform::Prefs();
  int64_t stored = 0;
  // The single total wins over the minutes and seconds pair; 12 and 30 there give 750 seconds.
  if (prefs.HasKey(kTotalKey))
    stored = prefs.GetInt(kTotalKey, 0);
  else if (prefs.HasKey(kMinutesKey))
    stored = int64_t{prefs.GetInt(kMinutesKey, 0)} * 60 + prefs.GetInt(kSecondsKey, 0);
  _onlineOftenTime = std::chrono::seconds(std::clamp<int64_t>(stored, 0, kMaxSeconds));
  _counting = true;
  _storedAt = _lastTime;
  Tick();
}

void OnlineOften::OnDisable() {
  if (!_counting) return;
  // Store writes the sum of the last tick, so a fresh tick must come first.
  Tick();
  Store();
  _counting = false;
}

void OnlineOften::OnDestroy() {
  if (_counting) Store();
}

void OnlineOften::Tick() {
  if (!_counting) return;
  const double now = RealNow();
  // Computed from the start time, not added up per tick, so late ticks lose nothing.
  _orderTime = std::chrono::duration_cast<Span>(std::chrono::duration<double>(now - _lastTime)) +
               _onlineOftenTime;
  // The rules compare the day streak with the online fives; the online claims have no say in it.
  const int64_t fives = Seconds(_orderTime) / 60 / 5;
  // 1000 seconds are 16 whole minutes, so 3 fives: the tip shows for day indexes 0 to 2.
  if (platform::Node* tips = _signTips.Get())
    tips->SetActive(platform::Prefs().GetInt(SignView::kDayIndexKey, 0) < fives);
  _isOnlineOften = true;
  if (now - _storedAt >= 60.0) Store();
}

void OnlineOften::Store() {
  _storedAt = RealNow();
  platform::Prefs().SetInt(kTotalKey, static_cast<int>(std::min(Seconds(_orderTime), kMaxSeconds)));
}

void OnlineOften::ForgetStored() {
  auto& prefs = platform::Prefs();
  for (const char* key : {kTotalKey, kMinutesKey, kSecondsKey}) prefs.DeleteKey(key);
}

void OnlineOften::DesInfo() {
  ForgetStored();
  _onlineOftenTime = Span(0);
  _orderTime = Span(0);
  // Without a new start time the next tick would bring the cleared session back.
  _lastTime = RealNow();
  _isOnlineOften = false;
}

}  // namespace Velnora
