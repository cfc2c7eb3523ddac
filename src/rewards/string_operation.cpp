/*
 * Does pencil-and-paper arithmetic on decimal digit strings. Add, Sub, Mut and Des first pass
 * their input through Operands, which refuses anything but digits and strips leading zeros, then
 * work digit by digit; Mut sums its rows with AddDigits and Des subtracts with SubDigits. Results
 * carry no leading zeros, so they can serve as operands again, except a negative result of Sub,
 * whose "-" is refused.
 */
#include "rewards/string_operation.h"

#include <algorithm>
#include <utility>

#include "util/log_utility.h"

namespace Velnora::ToolUtil {
namespace {

int Digit(char c) { return c - '0'; }

bool IsNumber(std::string_view s) {
  // all_of is true for an empty range, so the empty text has to be refused separately.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string OrZero(std::string s) { return s.empty() ? std::string("0") : std::move(s); }

// Checked operands without leading zeros ("0" for zero), so length decides the comparison rightly.
std::optional<std::pair<std::string, std::string>> Operands(const char* operation, std::string_view a,
                                                            std::string_view b) {
  if (IsNumber(a) && IsNumber(b))
    return std::make_pair(OrZero(StringOperation::RemoveZero(a)), OrZero(StringOperation::RemoveZero(b)));
  LogUtility::instance.Log(std::string("StringOperation ") + operation + ": not a whole number: \"" +
                           std::string(a) + "\", \"" + std::string(b) + "\"");
  return std::nullopt;
}

// Both at the length of the longer one.
std::pair<std::string, std::string> Padded(const std::string& a, const std::string& b) {
  // InitString returns a single text, and for equal lengths that is `b`, so this case must not
  // reach it.
  if (a.size() == b.size()) return {a, b};
  if (a.size() < b.size()) return {StringOperation::InitString(a, b), b};
  return {a, StringOperation::InitString(a, b)};
}

// Digits produced least significant first, turned round and stripped.
std::string Finish(std::string reversed) {
  std::reverse(reversed.begin(), reversed.end());
  return OrZero(StringOperation::RemoveZero(reversed));
}

std::string AddDigits(const std::string& x, const std::string& y) {
  auto [a, b] = Padded(x, y);
  std::string out;
  int carry = 0;
  for (size_t i = a.size(); i-- > 0;) {
    // At most 9 + 9 + 1 = 19, so the carry is 0 or 1. For 95 + 7 the padded "95" and "07" write 2,
    // then 0, then the last carry 1; "201" turned round is "102".
    const int t = carry + Digit(a[i]) + Digit(b[i]);
    out += static_cast<char>('0' + t % 10);
    carry = t > 9 ? 1 : 0;
  }
  if (carry) out += '1';
  return Finish(std::move(out));
}

// x - y for x >= y.
std::string SubDigits(const std::string& x, const std::string& y) {
  auto [a, b] = Padded(x, y);
  std::string out;
  int borrow = 0;
  for (size_t i = a.size(); i-- > 0;) {
    // Lies between -10 and 9, so one borrowed ten brings it back to a digit. 1000 - 1 writes 9, 9,
    // 9, 0, and Finish drops the leading zero.
    int t = Digit(a[i]) - Digit(b[i]) - borrow;
    borrow = t < 0 ? 1 : 0;
    out += static_cast<char>('0' + t + 10 * borrow);
  }
  return Finish(std::move(out));
}

}  // namespace

int StringOperation::num1BiggerThanNum2(std::string_view a, std::string_view b) {
  // Length settles it only without leading zeros: "007" against "12" gives 1.
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

std::string StringOperation::InitString(std::string_view a, std::string_view b) {
  std::string_view shorter = a.size() < b.size() ? a : b;
  const size_t length = std::max(a.size(), b.size());
  return std::string(length - shorter.size(), '0') + std::string(shorter);
}

std::string StringOperation::RemoveZero(std::string_view s) {
  const size_t first = s.find_first_not_of('0');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::optional<std::string> StringOperation::Add(std::string_view a, std::string_view b) {
  auto operands = Operands("Add", a, b);
  if (!operands) return std::nullopt;
  return AddDigits(operands->first, operands->second);
}

std::optional<std::string> StringOperation::Sub(std::string_view a, std::string_view b) {
  auto operands = Operands("Sub", a, b);
  if (!operands) return std::nullopt;
  auto& [x, y] = *operands;
  const int c = num1BiggerThanNum2(x, y);
  if (c == 0) return "0";
  if (c > 0) return SubDigits(x, y);
  // SubDigits would lose a borrow left over at the top digit, so the larger operand goes first: 3
  // - 10 becomes "-" and 10 - 3, "-7".
  return "-" + SubDigits(y, x);
}

std::optional<std::string> StringOperation::Mut(std::string_view a, std::string_view b) {
  auto operands = Operands("Mut", a, b);
  if (!operands) return std::nullopt;
  auto& [x, y] = *operands;
  // The smaller number supplies the rows, which keeps them few. 12 * 34 takes 34 as multiplicand:
  // rows "68" and "340", sum "408".
  const bool firstLarger = num1BiggerThanNum2(x, y) >= 0;
  const std::string& multiplicand = firstLarger ? x : y;
  const std::string& multiplier = firstLarger ? y : x;
  std::string product = "0";
  for (size_t shift = 0; shift < multiplier.size(); ++shift) {
    const int m = Digit(multiplier[multiplier.size() - 1 - shift]);
    std::string row;
    int carry = 0;
    for (size_t i = multiplicand.size(); i-- > 0;) {
      const int t = Digit(multiplicand[i]) * m + carry;
      row += static_cast<char>('0' + t % 10);
      carry = t / 10;
    }
    if (carry > 0) row += static_cast<char>('0' + carry);
    std::reverse(row.begin(), row.end());
    row.append(shift, '0');
    product = AddDigits(product, row);
  }
  return product;
}

std::optional<std::array<std::string, 2>> StringOperation::Des(std::string_view a, std::string_view b) {
  auto operands = Operands("Des", a, b);
  if (!operands) return std::nullopt;
  auto& [dividend, divisor] = *operands;
  if (divisor == "0") {
    LogUtility::instance.Log("StringOperation Des: division by zero: \"" + std::string(a) + "\" / \"0\"");
    return std::nullopt;
  }
  if (num1BiggerThanNum2(dividend, divisor) < 0) return std::array<std::string, 2>{"0", dividend};
  std::string quotient;
  // One digit shorter than the divisor, so it starts below it. Each round also ends below it,
  // which holds `count` to 9 at most. 1234 / 12 starts with "1", counts 1, 0, 2 and leaves
  // remainders 0, 3, 10: quotient "102", remainder "10".
  std::string remainder = OrZero(RemoveZero(dividend.substr(0, divisor.size() - 1)));
  for (size_t i = divisor.size() - 1; i < dividend.size(); ++i) {
    remainder += dividend[i];
    // A digit brought down after "0" gives a text like "03", which the comparison by length would
    // misjudge.
    remainder = OrZero(RemoveZero(remainder));
    int count = 0;
    while (num1BiggerThanNum2(remainder, divisor) >= 0) {
      remainder = SubDigits(remainder, divisor);
      ++count;
    }
    quotient += static_cast<char>('0' + count);
  }
  return std::array<std::string, 2>{OrZero(RemoveZero(quotient)), remainder};
}

}  // namespace Velnora::ToolUtil
