#pragma once
// How long a start takes as the player feels it: logged once, when the game first takes taps (its
// first GameStart), in milliseconds after the process started.
#include <chrono>

namespace app {

class StartUpTimer {
 public:
  static void Watch(std::chrono::steady_clock::time_point started);
};

}  // namespace app
