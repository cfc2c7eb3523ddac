/*
 * Turns a text command into laid-out text measured in output pixels. Layout splits the rich text
 * into runs, scales their font sizes and the box by pixelsPerUnit and passes them to TextLayout
 * with the caller's measure. Horizontal and Vertical split the combined alignment into its two
 * axes.
 */
#include "platform/render/text_box.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

constexpr int kMaxPixels = 400;

TextBox::Laid TextBox::Layout(const DrawCommand& cmd, float pixelsPerUnit,
                              const TextLayout::Measure& measure) {
  Laid laid;
  laid.runs = Text::ParseRich(cmd.text, cmd.fontSize, cmd.color);
  std::vector<StyledText> styled;
  for (size_t i = 0; i < laid.runs.size(); ++i) {
    // Rounded to whole pixels and kept in range: size 24 at scale 1.5 gives 36, and one that
    // rounds to 0 becomes 1.
    int px = std::clamp(static_cast<int>(std::lround(laid.runs[i].fontSize * pixelsPerUnit)), 1, kMaxPixels);
    // The index ties each styled text to its entry in laid.runs, so the runs must keep their
    // order.
    styled.push_back({laid.runs[i].text, px, static_cast<int>(i)});
  }
  TextLayout::Options options;
  options.boxWidth = cmd.boxWidth * pixelsPerUnit;
  options.boxHeight = cmd.boxHeight * pixelsPerUnit;
  options.wrap = cmd.wrap;
  options.lineSpacing = cmd.lineSpacing;
  options.horizontal = Horizontal(cmd.alignment);
  options.horizontalBySide = cmd.alignmentBySide;
  options.vertical = Vertical(cmd.alignment);
  laid.text = TextLayout::Layout(styled, options, measure);
  return laid;
}

TextLayout::Align TextBox::Horizontal(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft: return TextLayout::Align::Start;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: return TextLayout::Align::End;
    default: return TextLayout::Align::Center;
  }
}

TextLayout::Align TextBox::Vertical(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight: return TextLayout::Align::Start;
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight: return TextLayout::Align::End;
    default: return TextLayout::Align::Center;
  }
}

}  // namespace platform::render
