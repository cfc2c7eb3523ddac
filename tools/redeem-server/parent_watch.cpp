#include "parent_watch.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "platform/core/log.h"

namespace redeemserver {
namespace {

// How often the parent is looked for; its end is noticed within this.
constexpr std::chrono::milliseconds kLook{100};

}  // namespace

ParentWatch::ParentWatch(pid_t parent, std::chrono::milliseconds grace, std::function<void()> stop)
    : _parent(parent), _grace(grace), _stop(std::move(stop)) {
  _thread = std::thread([this] { Watch(); });
}

ParentWatch::~ParentWatch() {
  {
    std::lock_guard lock(_mutex);
    _ended = true;
  }
  _changed.notify_all();
  _thread.join();
}

bool ParentWatch::Ended(std::chrono::milliseconds time) {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, time, [this] { return _ended; });
}

void ParentWatch::Watch() {
  // Once its parent is gone, a process is handed to another one (init or a subreaper).
  while (getppid() == _parent)
    if (Ended(kLook)) return;
  platform::Log::Warn("redeem-server: the process that started it (pid " + std::to_string(_parent) +
                      ") is gone; stopping");
  _stop();
  if (Ended(_grace)) return;
  platform::Log::Error("redeem-server: requests still held the stop " + std::to_string(_grace.count()) +
                       " ms after its parent went; exiting now");
  // Nothing waited for on the way out: destructors would wait for the very requests holding the stop.
  _exit(1);
}

}  // namespace redeemserver
