/*
 * Carries a fetched server time forward in whole seconds. Start publishes the fetched time and
 * begins one of two tickers, an engine timer or a private thread. Either one rebuilds the value at
 * every tick from the fetched time plus the total seconds elapsed, so errors never add up.
 */
#include "cashout/server_clock.h"

#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"

namespace Velnora {
namespace {

std::atomic<ServerClock::Ticker> gTicker{ServerClock::Ticker::VirtualClock};
constexpr int64_t kSecondMs = 1000;

}  // namespace

void ServerClock::SetTicker(Ticker ticker) { gTicker = ticker; }

ServerClock::~ServerClock() {
  if (_thread.joinable()) {
    {
      // The flag changes under the mutex, so RunThread cannot miss it between testing it and going
      // to sleep.
      std::lock_guard<std::mutex> lock(_stopMutex);
      _stopping = true;
    }
    _stopSignal.notify_all();
    _thread.join();
  }
  // The engine timer is bound to the owner's life and ends with it.
}

void ServerClock::Start(int64_t serverMilliseconds, platform::Lifetime owner) {
  if (_started) return;
  _started = true;
  _fetched = serverMilliseconds;
  _now.store(serverMilliseconds, std::memory_order_release);
  if (gTicker == Ticker::OwnThread) {
    _thread = std::thread([this] { RunThread(); });
    return;
  }
  auto& engine = platform::Engine::Instance();
  _realAtFetch = engine.Now(platform::Clock::Real);
  engine.Every(
      1.0,
      [this] {
        // The tiny addition before the floor keeps rounding from losing a second: 2.9999999 gives
        // 3, not 2.
        const double elapsed = platform::Engine::Instance().Now(platform::Clock::Real) - _realAtFetch;
        // Timer callbacks see their exact due time, so the floor is a whole count of ticks.
        const auto seconds = static_cast<int64_t>(std::floor(elapsed + 1e-6));
        _now.store(_fetched + seconds * kSecondMs, std::memory_order_release);
      },
      platform::Clock::Real, owner);
}

void ServerClock::RunThread() {
  const auto begin = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(_stopMutex);
  for (int64_t tick = 1;; ++tick) {
    // Deadlines count from `begin`, so a late wake does not push back later ticks; true means a
    // stop was requested.
    if (_stopSignal.wait_until(lock, begin + std::chrono::seconds(tick), [this] { return _stopping; }))
      return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                          begin);
    _now.store(_fetched + elapsed.count() * kSecondMs, std::memory_order_release);
  }
}

}  // namespace Velnora
