/*
 * Converts floating-point numbers to and from text, through the standard charconv calls or, in the
 * browser build, through strtod, strtof and snprintf. Reading goes through one template that
 * reports how far it got and an error; the whole-text functions add the check that nothing is left
 * over. In the browser, writing first finds the shortest scientific form that reads back equal,
 * and the fixed form is rearranged from those same digits. No state is kept between calls.
 */
#include "platform/core/decimal_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace platform {

#ifdef __EMSCRIPTEN__
namespace {

// "%.*e" with the fewest digits that read back as `value` (as a float when `asFloat`).
std::string ScientificDigits(double value, bool asFloat) {
  char text[64];
  // Precision counts the digits after the point, so this tries 1 to 17 significant digits; 17
  // identify any finite double, so the last try stands even without the break. Floats are compared
  // as floats: 0.1f stops at "1e-01", where its value as a double would need all 17.
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    const double back = std::strtod(text, nullptr);
    if (asFloat ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
  }
  return text;
}

// The same digits written without an exponent ("1.25e+02" -> "125", "1.5e-03" -> "0.0015").
std::string Fixed(const std::string& scientific) {
  const size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    // "3e+02" has one digit and needs 2 + 1 places, so two zeros are added: "300".
    out = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // "1.25e+01" gives the digits "125" and exponent 1, so the point goes after two digits:
    // "12.5".
    out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
          digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return negative ? "-" + out : out;
}

}  // namespace
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The unnamed pointer only selects the overload by type, so a float is rounded once by strtof, not
// first to a double.
float Parse(const char* text, char** end, float*) { return std::strtof(text, end); }
double Parse(const char* text, char** end, double*) { return std::strtod(text, end); }
#endif

template <class Number>
std::from_chars_result ReadNumber(const char* first, const char* last, Number& value) {
#ifdef __EMSCRIPTEN__
  // strtod reads more than from_chars: no blanks or "+" in front, and no hexadecimal ("0x1p3" is "0"
  // then text), so the copy stops at an "x".
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, std::errc::invalid_argument};
  // strtod needs a terminated string, which a first/last range does not promise.
  std::string copy(first, last);
  copy = copy.substr(0, copy.find_first_of("xX"));
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older ERANGE would
  // be mistaken for one from this call.
  errno = 0;
  const Number parsed = Parse(copy.c_str(), &end, static_cast<Number*>(nullptr));
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - copy.c_str());
  // Out of range is what rounds to zero or infinity; the value is then left as it was.
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
#else
  return std::from_chars(first, last, value);
#endif
}

// Success needs the number to end exactly where the text does. With "12px" the answer is false,
// yet `value` already holds 12.
template <class Number>
bool ReadWhole(std::string_view text, Number& value) {
  auto [end, error] = ReadNumber(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::from_chars_result DecimalText::Read(const char* first, const char* last, float& value) {
  return ReadNumber(first, last, value);
}
std::from_chars_result DecimalText::Read(const char* first, const char* last, double& value) {
  return ReadNumber(first, last, value);
}
bool DecimalText::ToFloat(std::string_view text, float& value) { return ReadWhole(text, value); }
bool DecimalText::ToDouble(std::string_view text, double& value) { return ReadWhole(text, value); }

namespace {

template <class Number>
std::string ShortestOf(Number value) {
#ifdef __EMSCRIPTEN__
  // NaN and infinity print without an exponent, which Fixed needs to find, so they are answered
  // before it.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::string scientific = ScientificDigits(value, std::is_same_v<Number, float>);
  // from_chars' form of the exponent: no "+0" padding beyond two digits, as printf writes it.
  std::string fixed = Fixed(scientific);
  // A tie goes to the fixed form: 10000 stays "10000" beside "1e+04", while 100000 becomes
  // "1e+05".
  return fixed.size() <= scientific.size() ? fixed : scientific;
#else
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
#endif
}

}  // namespace

std::string DecimalText::Shortest(float value) { return ShortestOf(value); }
std::string DecimalText::Shortest(double value) { return ShortestOf(value); }

namespace {

template <class Number>
std::string Scientific(Number value) {
#ifdef __EMSCRIPTEN__
  return ScientificDigits(value, std::is_same_v<Number, float>);
#else
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return error == std::errc() ? std::string(text, end) : std::string();
#endif
}

}  // namespace

std::string DecimalText::ShortestScientific(float value) { return Scientific(value); }
std::string DecimalText::ShortestScientific(double value) { return Scientific(value); }

}  // namespace platform
