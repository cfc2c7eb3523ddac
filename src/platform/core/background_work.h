#pragma once
// Work that may run beside the main loop. The browser build has no threads: there the same work runs
// on the calling thread when its result is asked for, and a "parallel" job uses one worker.
#include <algorithm>
#include <future>
#include <thread>
#include <utility>

namespace platform {

class BackgroundWork {
 public:
  // Starts `job` on a thread of its own (desktop) or defers it to the first get() (browser).
  template <class Job>
  static auto Start(Job&& job) {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::forward<Job>(job));
#else
    return std::async(std::launch::async, std::forward<Job>(job));
#endif
  }

  // How many threads a job that splits itself should use, at most `cap`.
  static unsigned Workers(unsigned cap) {
#ifdef __EMSCRIPTEN__
    (void)cap;
    return 1;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, cap);
#endif
  }
};

}  // namespace platform
