#pragma once
// Time-stamp conversion for the redeem server's clock and the stored reward times.
// Instants are system-clock time points at millisecond precision (wide enough for any stamp the
// server may send); "local" only matters when they are shown or stored as text.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Velnora::Util {

using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

class DateTimeUtil {
 public:
  static const DateTime timeStampStartTime;  // 1970-01-01 00:00:00 UTC

  // The device clock.
  static DateTime Now();
  // Replaces the device clock (a simulation on the virtual clock sets its own); an empty function
  // restores it.
  static void SetNowSource(std::function<DateTime()> source);

  // Fewer than 11 decimal digits: seconds; otherwise milliseconds.
  static DateTime GetTime(int64_t timeStamp);
  static DateTime TimeStampToDateTime(int64_t seconds);
  static DateTime LongTimeStampToDateTime(int64_t milliseconds);
  static int64_t DateTimeToTimeStamp(DateTime t);
  static int64_t DateTimeToLongTimeStamp(DateTime t);

  // The stored form "yyyy-MM-dd HH:mm:ss" in local time, and back (none when the text does not parse).
  static std::string Format(DateTime t);
  static std::optional<DateTime> Parse(const std::string& text);
  // "yyyy-MM-dd" of the local calendar day.
  static std::string FormatDate(DateTime t);
};

}  // namespace Velnora::Util
