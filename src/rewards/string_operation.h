#pragma once
// Exact arithmetic on whole numbers written as decimal digit strings (most significant digit first),
// so amounts are added, subtracted, multiplied and divided without floating-point rounding.
// An operand that is empty or holds anything but '0'..'9', and a divisor of zero, give no result
// (logged) instead of a made-up number.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Velnora::ToolUtil {

class StringOperation {
 public:
  // 1 when `a` is larger, -1 when smaller, 0 when equal; the longer text counts as larger.
  static int num1BiggerThanNum2(std::string_view a, std::string_view b);
  // The shorter of two texts left-padded with '0' to the length of the longer one.
  static std::string InitString(std::string_view a, std::string_view b);
  // `s` without its leading '0' characters ("" for all zeros).
  static std::string RemoveZero(std::string_view s);

  static std::optional<std::string> Add(std::string_view a, std::string_view b);
  // a - b, with "-" in front when negative.
  static std::optional<std::string> Sub(std::string_view a, std::string_view b);
  static std::optional<std::string> Mut(std::string_view a, std::string_view b);
  // Whole-number division: [0] quotient, [1] remainder.
  static std::optional<std::array<std::string, 2>> Des(std::string_view a, std::string_view b);
};

}  // namespace Velnora::ToolUtil
