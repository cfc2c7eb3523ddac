#pragma once
// Places styled runs of text in a box: wraps at spaces (and between any two CJK characters, and
// inside a word that is wider than the box), aligns lines left, centre or right and the block top,
// middle or bottom, and puts every piece on its line's baseline. Measuring is handed in, so the
// layout runs the same with real fonts and in tests.
#include <functional>
#include <string>
#include <vector>

namespace platform::render {

struct TextMetrics {
  float width = 0;
  float height = 0;  // line height of the font at this size
  float ascent = 0;  // baseline below the line's top
};

struct StyledText {
  std::string text;  // UTF-8, may hold '\n'
  int size = 0;
  int style = 0;     // the caller's tag (colour index), carried to the pieces
};

struct PlacedText {
  std::string text;
  int size = 0;
  int style = 0;
  float x = 0, y = 0;  // top-left, box units, y down from the box's top
  float width = 0, height = 0;
};

class TextLayout {
 public:
  using Measure = std::function<TextMetrics(const std::string& utf8, int size)>;
  enum class Align { Start, Center, End };

  struct Options {
    float boxWidth = 0;   // <= 0: no box, no wrapping; the layout starts at 0
    float boxHeight = 0;
    bool wrap = true;
    float lineSpacing = 1;
    Align horizontal = Align::Center;
    Align vertical = Align::Center;
  };

  static std::vector<PlacedText> Layout(const std::vector<StyledText>& runs, const Options& options,
                                        const Measure& measure);
};

}  // namespace platform::render
