/*
 * Feeds one virtual time, the day's fixed start plus the engine time since, to two process-wide
 * clocks for as long as a SimClock lives.
 */
#include "sim_clock.h"

#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"
#include "redeem/jex_clock.h"
#include "util/date_time_util.h"

namespace economysim {
namespace {

double EngineSeconds() { return platform::Engine::Instance().Time().unscaledTime; }

}  // namespace

SimClock::SimClock(int day)
    : _dayStartMilliseconds((kFirstSessionSeconds + int64_t{day} * 86400) * 1000),
      _engineAtStart(EngineSeconds()),
      _now(_dayStartMilliseconds) {
  JexNS::JexClock::SetSource([this] { return NowMilliseconds() / 1000; });
  Velnora::Util::DateTimeUtil::SetNowSource(
      [this] { return Velnora::Util::DateTimeUtil::LongTimeStampToDateTime(NowMilliseconds()); });
}

// Both sources hold `this`, so they must be taken out before the object goes.
SimClock::~SimClock() {
  JexNS::JexClock::SetSource(nullptr);
  Velnora::Util::DateTimeUtil::SetNowSource(nullptr);
}

void SimClock::Publish() {
  // Measured from the session's start rather than summed per frame, so rounding never piles up.
  const auto elapsed = static_cast<int64_t>(std::floor((EngineSeconds() - _engineAtStart) * 1000.0));
  _now.store(_dayStartMilliseconds + elapsed, std::memory_order_release);
}

}  // namespace economysim
