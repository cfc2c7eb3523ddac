#pragma once
// Well-formed UTF-8 as the redeem wire needs it: answers, JSON strings and keys must be valid text,
// so two different byte strings never turn into the same text.
#include <cstddef>
#include <string_view>

namespace JexNS {

class Utf8Text {
 public:
  // Length (1 to 4) of the well-formed sequence at `at`, with its code point in `codePoint`; 0 for
  // a stray, overlong, cut-short or surrogate sequence, or one beyond U+10FFFF.
  static size_t SequenceAt(std::string_view text, size_t at, char32_t* codePoint = nullptr);
  static bool IsValid(std::string_view text);
};

}  // namespace JexNS
