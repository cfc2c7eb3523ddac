#pragma once
// Turns SIGINT and SIGTERM into a call on a thread of its own. A signal handler may only do what is
// safe amid any half-done work of the thread it interrupts, and a stop takes locks and joins threads.
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace redeemserver {

class StopSignals {
 public:
  // Blocks both signals in this thread, and so in every thread it starts afterwards: make it
  // before the server starts any.
  StopSignals();
  // Ends the wait and gives this thread its signals back.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // From now on the first signal runs `stop` on the waiting thread.
  void Start(std::function<void()> stop);
  // No signal is answered any more; what `stop` refers to may go after this.
  void Finish();

 private:
  sigset_t _signals{};
  sigset_t _before{};
  std::atomic<bool> _finishing{false};
  std::thread _thread;
};

}  // namespace redeemserver
