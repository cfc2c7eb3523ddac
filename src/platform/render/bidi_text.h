#pragma once
// The bidirectional order of text (the Unicode algorithm, through FriBidi): the embedding level of
// every character of a paragraph, and the visual order of a line's pieces. Odd levels read right to
// left (Arabic); numbers and Latin words inside them get an even level and keep their own order.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::render {

class BidiText {
 public:
  struct Paragraph {
    bool rtl = false;             // the base direction, from the first letter with a direction
    std::vector<uint8_t> levels;  // one per character
  };
  // One paragraph (no line breaks inside); text without letters of either direction is left to right.
  static Paragraph Levels(std::u32string_view paragraph);
  // The visual order (left to right) of pieces of one line given in logical order by their levels.
  static std::vector<size_t> VisualOrder(const std::vector<uint8_t>& pieceLevels);
};

}  // namespace platform::render
