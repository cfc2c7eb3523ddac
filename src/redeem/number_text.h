#pragma once
// The one number-to-text rule of the redeem wire and of the client's stored texts: the shortest
// digits that read back as the same value, in plain decimal form (100000, 0.000001), with an
// exponent only below 1e-6 or from 1e21 (1e-7, 1.5e+21), as a JavaScript peer writes numbers.
// Negative zero is "-0.0" so that a reader that takes "-0" for the integer 0 keeps its sign;
// non-finite values are "NaN", "Infinity" and "-Infinity" (JSON has none: its writer puts null).
#include <string>

namespace JexNS {

class NumberText {
 public:
  static std::string Of(float value);
  static std::string Of(double value);
  // The same text appended to `out`.
  static void Append(std::string& out, float value);
  static void Append(std::string& out, double value);
};

}  // namespace JexNS
