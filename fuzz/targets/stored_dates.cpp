// The reward and cash-out timers' stored times holding any text (a damaged or hand-edited store):
// a text that reads as a date is written back and reads as the same moment, and the spans and day
// counts made from it stay sane.
#include <chrono>

#include "cashout/cash_out_dates.h"
#include "fuzz_target.h"
#include "platform/store/preference_store.h"

MC_FUZZ_TARGET(stored_dates) {
  using Velnora::CashOutDates;
  const char* key = "CashOutSignViewDay";
  platform::Prefs().SetString(key, std::string(input));
  const auto when = CashOutDates::Read(key);
  if (!when) return;
  CashOutDates::Write(key, *when);
  const auto again = CashOutDates::Read(key);
  fuzz::Check(again.has_value(), "a stored date written back reads");
  fuzz::Check(*again == *when, "a stored date written back is the same moment");
  fuzz::Check(CashOutDates::CalendarDays(*when, *when) == 0, "no days between a moment and itself");
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(*when - CashOutDates::Now());
  fuzz::Check(!CashOutDates::SpanText(span).empty(), "a span has a text");
}
