/*
 * Reads, writes and compares the module's stored times. Texts are parsed into time points on the
 * way in and formatted on the way out, and the preference store holds the only copy, so nothing is
 * cached here. Day arithmetic goes through the date's text rather than through elapsed hours, so a
 * day shortened or lengthened by a clock change still counts as one.
 */
#include "cashout/cash_out_dates.h"

#include <cstdio>

#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "platform/store/preference_store.h"
#include "util/log_utility.h"

namespace Velnora {
namespace {

// Rebuilds the formatted date as a day number, dropping the time of day: 23:59 and 00:01 two
// minutes later are one day apart.
std::chrono::sys_days DayOf(CashOutDates::DateTime t) {
  int year = 0, month = 0, day = 0;
  std::sscanf(Util::DateTimeUtil::FormatDate(t).c_str(), "%d-%d-%d", &year, &month, &day);
  return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                               std::chrono::day(static_cast<unsigned>(day)));
}

}  // namespace

CashOutDates::DateTime CashOutDates::Now() {
  if (CashOutManger* manager = CashOutManger::instance.Get()) return manager->getDataTimeNetwork();
  return Util::DateTimeUtil::Now();
}

std::optional<CashOutDates::DateTime> CashOutDates::Parse(const std::string& key, const std::string& text) {
  auto when = Util::DateTimeUtil::Parse(text);
  if (!when)
    LogUtility::instance.Log("<Velnora>  CashOutDates stored time of " + key + " is not a date: " + text);
  return when;
}

std::optional<CashOutDates::DateTime> CashOutDates::Read(const std::string& key) {
  auto& prefs = platform::Prefs();
  if (!prefs.HasKey(key)) return std::nullopt;
  return Parse(key, prefs.GetString(key));
}

void CashOutDates::Write(const std::string& key, DateTime when) {
  platform::Prefs().SetString(key, Util::DateTimeUtil::Format(when));
}

int CashOutDates::CalendarDays(DateTime from, DateTime to) {
  return static_cast<int>((DayOf(to) - DayOf(from)).count());
}

CashOutDates::DateTime CashOutDates::NextDayStart(DateTime t) {
  // Adding on the day count carries over month and year ends: 2024-12-31 becomes 2025-01-01.
  const std::chrono::year_month_day next{DayOf(t) + std::chrono::days(1)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", static_cast<int>(next.year()),
                static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
  // A local midnight that does not exist (a clock change) falls back to a day after `t`.
  return Util::DateTimeUtil::Parse(text).value_or(t + std::chrono::days(1));
}

// Milliseconds are cut, not rounded: 90061999 ms is 90061 s and gives "25h1m1s".
std::string CashOutDates::SpanText(std::chrono::milliseconds span) {
  long long total = span.count() > 0 ? span.count() / 1000 : 0;
  return std::to_string(total / 3600) + "h" + std::to_string(total / 60 % 60) + "m" +
         std::to_string(total % 60) + "s";
}

}  // namespace Velnora
