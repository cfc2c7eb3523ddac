#pragma once
// Names one pending timer (a slot index and a generation counter, never an address): cancelling or
// firing a one-shot timer moves the slot's generation on, so an old handle never touches a new timer.
#include <cstdint>

namespace platform {

struct TimerHandle {
  uint32_t index = 0;  // 0: no timer
  uint32_t generation = 0;
  bool Valid() const { return index != 0; }
  bool operator==(const TimerHandle&) const = default;
};

}  // namespace platform
