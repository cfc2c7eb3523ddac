/*
 * Appends the draw commands for a dropdown's closed box and its open list to the caller's list.
 * The order of appending is the stacking order, so each frame goes in before the paper that covers
 * its middle, and captions follow their backgrounds. Rectangles and arrow corners are worked out
 * in the node's local units, where y points up, and the matrix is applied last, so the art turns
 * and scales with the node.
 */
#include "platform/render/dropdown_art.h"

#include <algorithm>

#include "platform/engine/dropdown.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform::render {
namespace {

const Color kInk = Color::Hex(0x3A2E6E);
const Color kFrame = Color::Hex(0x7A68C0);
const Color kPaper = Color::Hex(0xFFFFFF);
const Color kChosen = Color::Hex(0xFFE3A6);
const Color kRule = Color::Hex(0xE9E4F6);
const Color kShadow{0.05f, 0.03f, 0.15f, 0.35f};
constexpr float kPad = 16;  // caption inset from the left edge

void Plain(const Affine2D& m, Vec2 lo, Vec2 hi, Color color, std::vector<DrawCommand>& out) {
  DrawCommand cmd;
  cmd.color = color;
  cmd.quads.push_back(QuadOf(m, lo, hi));
  out.push_back(std::move(cmd));
}

// Empty text adds no command, so an option without a caption still gets its row but nothing
// written on it.
void Caption(const std::string& text, const Affine2D& m, Vec2 lo, Vec2 size, bool bold,
             std::vector<DrawCommand>& out) {
  if (text.empty()) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Text;
  cmd.text = text;
  cmd.color = kInk;
  // Half the row's height within 10 to 40: a row 60 tall gets size 30, one 100 tall gets 40.
  cmd.fontSize = static_cast<int>(std::clamp(size.y * 0.5f, 10.0f, 40.0f));
  cmd.alignment = TextAlign::MiddleLeft;
  cmd.bold = bold;
  cmd.wrap = false;
  cmd.localToScreen = m;
  // The width stays at least 1 because a box width of 0 means no box to a text command.
  cmd.boxX = lo.x + kPad, cmd.boxY = lo.y, cmd.boxWidth = std::max(1.0f, size.x - kPad),
  cmd.boxHeight = size.y;
  out.push_back(std::move(cmd));
}

// A triangle in the box's right end: pointing down when closed, up while the list is open.
void Arrow(const Affine2D& m, Vec2 lo, Vec2 hi, bool up, std::vector<DrawCommand>& out) {
  float h = hi.y - lo.y;
  float half = h * 0.16f;
  Vec2 centre{hi.x - h * 0.45f, (lo.y + hi.y) * 0.5f};
  // The sign flips the whole triangle: with h = 50, half is 8, so a closed arrow has its tip 8
  // below the centre and its base 4.8 above it.
  float tip = up ? half : -half;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Triangles;
  cmd.color = kInk;
  for (Vec2 p : {Vec2{centre.x - half * 1.3f, centre.y - tip * 0.6f},
                 Vec2{centre.x + half * 1.3f, centre.y - tip * 0.6f}, Vec2{centre.x, centre.y + tip}}) {
    Vec2 s = m.Apply(p);
    cmd.triangles.push_back({s.x, s.y, 0, 0});
  }
  out.push_back(std::move(cmd));
}

}  // namespace

void DropdownArt::Box(const Dropdown& dropdown, const Affine2D& localToScreen, bool background, bool caption,
                      std::vector<DrawCommand>& out) {
  RectSize* rect = dropdown.node()->GetComponent<RectSize>();
  // The node's rectangle is the only source of size, so without one not even the arrow is drawn.
  if (!rect) return;
  Vec2 lo = rect->Min(), hi = rect->Max();
  if (background) {
    Plain(localToScreen, lo, hi, kFrame, out);
    Plain(localToScreen, lo + Vec2{2, 2}, hi - Vec2{2, 2}, kPaper, out);
  }
  Vec2 size = hi - lo;
  // The arrow reaches at most 0.45h + 0.208h, about 0.66h, in from the right edge; keeping 0.9h
  // free leaves a gap after the caption.
  float arrowRoom = size.y * 0.9f;
  if (caption) Caption(dropdown.SelectedText(), localToScreen, lo, {size.x - arrowRoom, size.y}, true, out);
  Arrow(localToScreen, lo, hi, dropdown.IsExpanded(), out);
}

void DropdownArt::List(const Dropdown& dropdown, const Affine2D& localToScreen,
                       std::vector<DrawCommand>& out) {
  const int count = static_cast<int>(dropdown.options.size());
  // The last option is looked up as count - 1 below, which needs at least one option.
  if (count == 0) return;
  Vec2 firstMin, firstSize, lastMin, lastSize;
  dropdown.OptionRect(0, firstMin, firstSize);
  dropdown.OptionRect(count - 1, lastMin, lastSize);
  // Takes the first option as the topmost and the last as the lowest, so these two corners span
  // the whole list.
  Vec2 lo = lastMin, hi = firstMin + firstSize;
  // With y up, -6 moves the shadow down.
  Plain(localToScreen, lo + Vec2{6, -6}, hi + Vec2{6, -6}, kShadow, out);
  Plain(localToScreen, lo - Vec2{3, 3}, hi + Vec2{3, 3}, kFrame, out);
  Plain(localToScreen, lo, hi, kPaper, out);
  for (int i = 0; i < count; ++i) {
    Vec2 min, size;
    dropdown.OptionRect(i, min, size);
    // A value that matches no option leaves every row unmarked and in normal weight.
    bool chosen = i == dropdown.Value();
    // The rule lies along a row's top edge, so the first row needs none, and the chosen row shows
    // its highlight instead.
    if (chosen)
      Plain(localToScreen, min, min + size, kChosen, out);
    else if (i > 0)
      Plain(localToScreen, {min.x + kPad * 0.5f, min.y + size.y - 1},
            {min.x + size.x - kPad * 0.5f, min.y + size.y}, kRule, out);
    Caption(dropdown.options[static_cast<size_t>(i)], localToScreen, min, size, chosen, out);
  }
}

}  // namespace platform::render
