// SIGINT and SIGTERM reach the server's stop on a thread of their own, never inside a handler that
// may have interrupted a thread holding a lock the stop needs.
#include "stop_signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using redeemserver::StopSignals;

bool Blocked(int signal) {
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, signal) == 1;
}

// Sent to the process as a service manager does, while a thread started after the block (as the
// server's are) runs; exits 0 once the stop ran elsewhere than in the sender and the process lived.
[[noreturn]] void StopOnA(int signal) {
  StopSignals signals;
  std::promise<std::thread::id> stopped;
  signals.Start([&stopped] { stopped.set_value(std::this_thread::get_id()); });
  std::thread worker([] { std::this_thread::sleep_for(200ms); });
  kill(getpid(), signal);
  std::future<std::thread::id> ran = stopped.get_future();
  const bool elsewhere = ran.wait_for(10s) == std::future_status::ready &&
                         ran.get() != std::this_thread::get_id();
  worker.join();
  signals.Finish();
  std::exit(elsewhere ? 0 : 3);
}

TEST(StopSignals, EachStopSignalRunsTheStopOnItsOwnThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGINT}) EXPECT_EXIT(StopOnA(signal), testing::ExitedWithCode(0), "") << signal;
}

TEST(StopSignals, FinishedWithoutASignalRunsNoStopAndGivesTheSignalsBack) {
  const bool termBlockedBefore = Blocked(SIGTERM);
  bool ran = false;
  {
    StopSignals signals;
    EXPECT_TRUE(Blocked(SIGTERM));
    EXPECT_TRUE(Blocked(SIGINT));
    signals.Start([&ran] { ran = true; });
    signals.Finish();
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(Blocked(SIGTERM), termBlockedBefore);
}

}  // namespace
