#pragma once
// Ends the server once the process that started it is gone. A launcher killed with -9 leaves the
// server one SIGTERM at most (its parent-death signal), and nothing follows if clients that read
// slowly hold that stop: the watch asks for the stop itself and, should it still not be done after
// the grace, ends the process at once. What the store committed stays committed; an answer not
// yet written was never an acknowledgement.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace redeemserver {

class ParentWatch {
 public:
  // Watches for `parent` to stop being this process's parent; `stop` asks the server to stop.
  ParentWatch(pid_t parent, std::chrono::milliseconds grace, std::function<void()> stop);
  // The server has stopped by itself: the watch ends.
  ~ParentWatch();
  ParentWatch(const ParentWatch&) = delete;
  ParentWatch& operator=(const ParentWatch&) = delete;

 private:
  void Watch();
  // Waits up to `time` for the server's own end; true when it came.
  bool Ended(std::chrono::milliseconds time);

  pid_t _parent;
  std::chrono::milliseconds _grace;
  std::function<void()> _stop;
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _ended = false;
  std::thread _thread;
};

}  // namespace redeemserver
