#pragma once
// The calendar of a simulated player: every day's session starts at the same hour of a fixed date
// plus the day's number, and runs on the engine's virtual clock. The redeem client, the device
// clock and the reference server's clock all read this one time, so the dates a reward depends on
// are the same on every run and machine. The server answers on its own thread: the time is kept in
// one atomic value, published after each frame.
#include <atomic>
#include <cstdint>

namespace economysim {

class SimClock {
 public:
  // 2027-01-04 09:00:00 UTC, a Monday.
  static constexpr int64_t kFirstSessionSeconds = 1799053200;

  // The session of `day` (0 for the first) starts at the engine's current time.
  explicit SimClock(int day);
  ~SimClock();
  SimClock(const SimClock&) = delete;
  SimClock& operator=(const SimClock&) = delete;

  // Reads the engine's clock; called after every frame.
  void Publish();
  int64_t NowMilliseconds() const { return _now.load(std::memory_order_acquire); }

 private:
  int64_t _dayStartMilliseconds;
  double _engineAtStart;
  std::atomic<int64_t> _now;
};

}  // namespace economysim
