#pragma once
// Keeps a virtual clock from running ahead of the network: while a request of the real HTTP client
// is in flight, a frame waits until the real time the request has waited catches up with the
// virtual time run since it went out, so its answer (or time-out) arrives at the virtual moment a
// window would see it. The scripted client never slows the clock.
#include <chrono>
#include <optional>

namespace platform {

class NetworkPace {
 public:
  // Before each frame of `step` virtual seconds; answers that arrive meanwhile are delivered.
  void BeforeFrame(double step);

 private:
  std::optional<std::chrono::steady_clock::time_point> _since;
  double _virtual = 0.0;
};

}  // namespace platform
