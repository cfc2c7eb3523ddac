#pragma once
// Places styled runs of text in a box. The usual fitting rule: lines wrap only where a line may
// start (LineBreak: spaces, between CJK characters, between Thai words), never inside a word; when
// the text is still wider or taller than the box, every size shrinks step by step down to a floor;
// a text that does not fit even there is cut with "…" rather than drawn past the box. Each line is
// put in its bidirectional order (Arabic right to left, numbers and Latin words inside it left to
// right); lines align left, centre or right (start and end follow the paragraph's direction) and
// the block top, middle or bottom; every piece sits on its line's baseline. Measuring is handed in,
// so the layout runs the same with real fonts and in tests.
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
  int style = 0;  // the caller's tag (colour index), carried to the pieces
};

struct PlacedText {
  std::string text;  // in reading order; a right-to-left piece is shaped and drawn right to left
  int size = 0;
  int style = 0;
  bool rtl = false;
  float x = 0, y = 0;  // top-left, box units, y down from the box's top
  float width = 0, height = 0;
};

struct LaidText {
  std::vector<PlacedText> pieces;  // line by line, each line's pieces left to right
  std::vector<std::string> lines;  // each line's text in reading order
  float scale = 1;                 // the sizes used, as a fraction of the asked ones
  bool fits = true;                // false: even at the floor the text had to be cut
};

class TextLayout {
 public:
  using Measure = std::function<TextMetrics(const std::string& utf8, int size, bool rtl)>;
  enum class Align { Start, Center, End };

  struct Options {
    float boxWidth = 0;   // <= 0: no box, no wrapping, no fitting across; the layout starts at 0
    float boxHeight = 0;  // <= 0: no fitting in height
    bool wrap = true;
    float lineSpacing = 1;
    Align horizontal = Align::Center;
    // false: Start is the reading start of each line (the right of a right-to-left one); true: the left.
    bool horizontalBySide = false;
    Align vertical = Align::Center;
    float minScale = 0.5f;  // the floor of shrinking, a fraction of each run's size (1: never shrink)
  };

  static LaidText Layout(const std::vector<StyledText>& runs, const Options& options, const Measure& measure);
};

}  // namespace platform::render
