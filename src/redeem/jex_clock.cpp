/*
 * Gives whole seconds from an installed source function or, while that function is empty, from the
 * system clock since its epoch, cut to seconds.
 */
#include "redeem/jex_clock.h"

#include <chrono>

namespace JexNS {
namespace {

std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  return source;
}

}  // namespace

int64_t JexClock::NowSeconds() {
  if (Source()) return Source()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void JexClock::SetSource(std::function<int64_t()> source) { Source() = std::move(source); }

}  // namespace JexNS
