#pragma once
// A text command laid out at the pixel size it shows on screen: its rich tags as runs, its box,
// wrapping and alignment, with the fitting rule of TextLayout. Drawing and the label checks of the
// screens share it, so what is checked is what is drawn.
#include <vector>

#include "platform/render/draw_command.h"
#include "platform/render/text_layout.h"

namespace platform::render {

class TextBox {
 public:
  struct Laid {
    LaidText text;                // screen pixels from the box's top-left corner
    std::vector<Text::Run> runs;  // a piece's style is the index of its run (its colour)
  };
  // `pixelsPerUnit`: screen pixels per local unit of the command's node.
  static Laid Layout(const DrawCommand& cmd, float pixelsPerUnit, const TextLayout::Measure& measure);
  static TextLayout::Align Horizontal(TextAlign alignment);
  static TextLayout::Align Vertical(TextAlign alignment);
};

}  // namespace platform::render
