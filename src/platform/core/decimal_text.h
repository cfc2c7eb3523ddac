#pragma once
// Floating-point numbers to and from text exactly as std::from_chars / std::to_chars do it (the
// shortest digits that read back as the same value). The browser build's C++ library has neither
// for floating point, so there they are made of strtod and printf, to the same results.
#include <charconv>
#include <string>
#include <string_view>

namespace platform {

class DecimalText {
 public:
  // std::from_chars(first, last, value): the same prefix read, the same errors.
  static std::from_chars_result Read(const char* first, const char* last, float& value);
  static std::from_chars_result Read(const char* first, const char* last, double& value);
  // The whole text as a number, or false.
  static bool ToFloat(std::string_view text, float& value);
  static bool ToDouble(std::string_view text, double& value);
  // std::to_chars(value): fixed or scientific, whichever is shorter ("1", "0.7", "1e+10").
  static std::string Shortest(float value);
  static std::string Shortest(double value);
  // std::to_chars(value, scientific): "-1.2345e+05" (a float's digits are a float's shortest).
  static std::string ShortestScientific(float value);
  static std::string ShortestScientific(double value);
};

}  // namespace platform
