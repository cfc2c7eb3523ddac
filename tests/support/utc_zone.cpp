/*
 * Swaps TZ for UTC and remembers whether it was set at all, so the destructor restores or removes
 * it.
 */
#include "support/utc_zone.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

UtcZone::UtcZone() {
  if (const char* tz = std::getenv("TZ")) {
    _had = true;
    _old = tz;
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

UtcZone::~UtcZone() {
  if (_had)
    setenv("TZ", _old.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace testsupport
