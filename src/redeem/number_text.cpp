/*
 * Writes a float or double as decimal text. AppendNumber settles NaN, the infinities and zero
 * itself and hands the rest to AppendPlain, which takes the shortest digits in scientific form and
 * puts the decimal point where the value's size wants it. Of builds a new string through Append,
 * so both give the same text.
 */
#include "redeem/number_text.h"

#include <cmath>
#include <string_view>

#include "platform/core/decimal_text.h"

namespace JexNS {
namespace {

// `scientific`: the shortest round-trip digits in to_chars' scientific form, "-1.2345e+05".
void AppendPlain(std::string& out, std::string_view scientific) {
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  const size_t e = scientific.find('e');
  char digits[24];
  int k = 0;
  for (char c : scientific.substr(0, e))
    if (c != '.') digits[k++] = c;
  int exponent = 0;
  for (char c : scientific.substr(e + 2)) exponent = exponent * 10 + (c - '0');
  if (scientific[e + 1] == '-') exponent = -exponent;
  const int n = exponent + 1;  // digits before the decimal point
  const std::string_view all(digits, static_cast<size_t>(k));
  // 1e+05 has one digit and n = 6, so five zeros follow: 100000. 1.25e+01 has three digits and n =
  // 2, so the next branch splits them: 12.5.
  if (k <= n && n <= 21) {
    out += all;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += all.substr(0, static_cast<size_t>(n));
    out += '.';
    out += all.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 1e-06 has n = -5, which puts five zeros after the point: 0.000001. At 1e-07 n is -6 and the
    // last branch writes 1e-7.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += all;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += all.substr(1);
    }
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(n - 1 >= 0 ? n - 1 : 1 - n);
  }
}

template <typename T>
void AppendNumber(std::string& out, T value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0";
  } else {
    AppendPlain(out, platform::DecimalText::ShortestScientific(value));
  }
}

}  // namespace

void NumberText::Append(std::string& out, float value) { AppendNumber(out, value); }
void NumberText::Append(std::string& out, double value) { AppendNumber(out, value); }

std::string NumberText::Of(float value) {
  std::string out;
  Append(out, value);
  return out;
}

std::string NumberText::Of(double value) {
  std::string out;
  Append(out, value);
  return out;
}

}  // namespace JexNS
