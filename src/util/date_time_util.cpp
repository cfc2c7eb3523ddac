/*
 * Turns time stamps, instants and local-time text into one another. Stamps are offsets from one
 * fixed start instant, so those conversions are plain additions and subtractions, while text
 * passes through the C library's broken-down local time. The current time comes from a replaceable
 * source that the whole process shares.
 */
#include "util/date_time_util.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

namespace Velnora::Util {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

const DateTime DateTimeUtil::timeStampStartTime{};

namespace {

// A function-local static is built on first use, so a source can be set even while other globals
// are still being initialised.
std::function<DateTime()>& NowSource() {
  static std::function<DateTime()> source;
  return source;
}

}  // namespace

DateTime DateTimeUtil::Now() {
  if (NowSource()) return NowSource()();
  return std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
}

void DateTimeUtil::SetNowSource(std::function<DateTime()> source) { NowSource() = std::move(source); }

DateTime DateTimeUtil::GetTime(int64_t timeStamp) {
  // 1700000000 has 10 characters and counts as seconds; 1700000000000 has 13 and counts as
  // milliseconds.
  return std::to_string(timeStamp).size() < 11 ? TimeStampToDateTime(timeStamp)
                                               : LongTimeStampToDateTime(timeStamp);
}

DateTime DateTimeUtil::TimeStampToDateTime(int64_t s) { return timeStampStartTime + seconds(s); }

DateTime DateTimeUtil::LongTimeStampToDateTime(int64_t milliseconds) {
  return timeStampStartTime + std::chrono::milliseconds(milliseconds);
}

int64_t DateTimeUtil::DateTimeToTimeStamp(DateTime t) {
  // The cast drops the fraction towards zero: 1999 ms gives 1.
  return duration_cast<seconds>(t - timeStampStartTime).count();
}

int64_t DateTimeUtil::DateTimeToLongTimeStamp(DateTime t) {
  return duration_cast<milliseconds>(t - timeStampStartTime).count();
}

namespace {

std::string FormatWith(DateTime t, const char* pattern) {
  // Whole seconds, without the system clock's nanoseconds (they end in the year 2262).
  std::time_t seconds = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, pattern, &local);
  return text;
}

}  // namespace

std::string DateTimeUtil::Format(DateTime t) { return FormatWith(t, "%Y-%m-%d %H:%M:%S"); }

std::string DateTimeUtil::FormatDate(DateTime t) { return FormatWith(t, "%Y-%m-%d"); }

std::optional<DateTime> DateTimeUtil::Parse(const std::string& text) {
  std::tm local{};
  int consumed = 0;
  // %n is not counted in the result, so six means every number was read. The length check then
  // refuses trailing text: "2024-01-02 03:04:05x" stops at 19 of 20 characters.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                  &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
      static_cast<size_t>(consumed) != text.size())
    return std::nullopt;
  if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
      local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60)
    return std::nullopt;
  // The C structure counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  // A negative flag lets mktime work out whether daylight saving applies on that date.
  local.tm_isdst = -1;
  std::time_t seconds = std::mktime(&local);
  if (seconds == -1) return std::nullopt;
  return TimeStampToDateTime(seconds);
}

}  // namespace Velnora::Util
