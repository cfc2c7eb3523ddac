#pragma once
// The module's clock once the redeem server's time is known: the fetched time plus the whole seconds
// elapsed since on a monotonic clock, so it never drifts and never follows the game's pause. One
// writer (a one-second tick) keeps it in one atomic 64-bit value, so a reader never sees a torn time.
// The tick runs on its own thread in the window and on the engine's real clock elsewhere (headless
// runs and tests stay deterministic on the virtual clock).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/engine/lifetime.h"

namespace Velnora {

class ServerClock {
 public:
  enum class Ticker { VirtualClock, OwnThread };
  // What new clocks tick with; the window picks its own thread.
  static void SetTicker(Ticker ticker);

  ServerClock() = default;
  ~ServerClock();
  ServerClock(const ServerClock&) = delete;
  ServerClock& operator=(const ServerClock&) = delete;

  // Starts from the server's time in milliseconds; once started, later calls change nothing.
  // The virtual ticker is an engine timer bound to `owner`, the object that holds this clock.
  void Start(int64_t serverMilliseconds, platform::Lifetime owner = {});
  bool Started() const { return _started; }
  // The current server time in milliseconds, 0 before Start.
  int64_t NowMilliseconds() const { return _now.load(std::memory_order_acquire); }

 private:
  void RunThread();

  std::atomic<int64_t> _now{0};
  int64_t _fetched = 0;
  double _realAtFetch = 0.0;
  bool _started = false;
  std::mutex _stopMutex;
  std::condition_variable _stopSignal;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace Velnora
