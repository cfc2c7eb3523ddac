#pragma once
// The module's stored times: "yyyy-MM-dd HH:mm:ss" texts of the manager's clock in the preference
// store. A stored text that does not parse (a hand-edited store) reads as absent, with a log line.
#include <optional>
#include <string>

#include "util/date_time_util.h"

namespace Velnora {

class CashOutDates {
 public:
  using DateTime = Util::DateTime;

  // The manager's clock (the server's time once fetched), else the device clock.
  static DateTime Now();
  static std::string NowText() { return Util::DateTimeUtil::Format(Now()); }
  // The date stored under `key`; none when absent or when the text is not a date.
  static std::optional<DateTime> Read(const std::string& key);
  static std::optional<DateTime> Parse(const std::string& key, const std::string& text);
  static void Write(const std::string& key, DateTime when);
  // Calendar days from the local date of `from` to that of `to` (negative when `to` is earlier).
  static int CalendarDays(DateTime from, DateTime to);
  // The first moment of the local calendar day after that of `t`.
  static DateTime NextDayStart(DateTime t);
  // "H" "h" "M" "m" "S" "s" of a span, hours counting whole days, nothing zero-padded; 0 below zero.
  static std::string SpanText(std::chrono::milliseconds span);
};

}  // namespace Velnora
