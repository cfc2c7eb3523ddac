#include "stop_signals.h"

#include <pthread.h>

#include <utility>

namespace redeemserver {

StopSignals::StopSignals() {
  sigemptyset(&_signals);
  sigaddset(&_signals, SIGINT);
  sigaddset(&_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &_signals, &_before);
}

StopSignals::~StopSignals() {
  Finish();
  pthread_sigmask(SIG_SETMASK, &_before, nullptr);
}

void StopSignals::Start(std::function<void()> stop) {
  _thread = std::thread([this, stop = std::move(stop)] {
    int signal = 0;
    sigwait(&_signals, &signal);
    if (!_finishing) stop();
  });
}

void StopSignals::Finish() {
  if (!_thread.joinable()) return;
  _finishing = true;
  // Wakes the wait should no signal have come; one that came already ended it. The thread blocks
  // the signal and takes it in its wait, so it is not ended by it.
  pthread_kill(_thread.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  _thread.join();
}

}  // namespace redeemserver
