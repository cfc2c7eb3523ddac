#pragma once
// Where a line of text may wrap: after spaces, between Chinese and Japanese characters (not before
// closing or after opening punctuation), and between Thai words (found with the Thai word
// dictionary, as Thai writes no spaces between words). Korean, like Latin, wraps at spaces only.
// A no-break space never wraps.
#include <string_view>
#include <vector>

namespace platform::render {

class LineBreak {
 public:
  // allowed[i]: a line may start at text[i] (allowed[0] is false).
  static std::vector<bool> Opportunities(std::u32string_view text);
  static bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }
};

}  // namespace platform::render
