// The clock answer reader with any decrypted text: a time is a positive number of seconds or none.
#include "fuzz_target.h"
#include "redeem/jex_api.h"

MC_FUZZ_TARGET(clock_answer) {
  if (auto seconds = JexNS::JexApi::ReadClockAnswer(input))
    fuzz::Check(*seconds > 0, "a clock answer is a positive time");
}
