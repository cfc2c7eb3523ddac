#pragma once
// The device clock of the redeem client in whole seconds (the cool-down rules only use differences).
#include <cstdint>
#include <functional>

namespace JexNS {

class JexClock {
 public:
  static int64_t NowSeconds();
  // Replaces the source (the headless run and tests drive it); an empty function restores the
  // device clock.
  static void SetSource(std::function<int64_t()> source);
};

}  // namespace JexNS
