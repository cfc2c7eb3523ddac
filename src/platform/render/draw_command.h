#pragma once
// One step of drawing a frame, in screen pixels of the engine's screen (origin top-left, y down):
// textured or plain triangles, a text block, or a clip rectangle. A frame is a list of these in
// drawing order; the SDL renderer executes them, tests read them.
#include <string>
#include <vector>

#include "platform/engine/affine2d.h"
#include "platform/engine/color.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace platform::render {

struct ScreenVertex {
  float x = 0, y = 0;  // screen pixels
  float u = 0, v = 0;  // 0..1 across the sprite
};

// A textured rectangle, possibly turned: corners in the order top-left, top-right, bottom-right,
// bottom-left of the source picture.
struct ScreenQuad {
  ScreenVertex corners[4];
};

// The local rectangle [lo, hi] through `m`, with texture coordinates [u0, u1] x [v0, v1] (v down).
inline ScreenQuad QuadOf(const Affine2D& m, Vec2 lo, Vec2 hi, float u0 = 0, float v0 = 0, float u1 = 1,
                         float v1 = 1) {
  auto at = [&](float x, float y, float u, float v) {
    Vec2 p = m.Apply({x, y});
    return ScreenVertex{p.x, p.y, u, v};
  };
  return {{at(lo.x, hi.y, u0, v0), at(hi.x, hi.y, u1, v0), at(hi.x, lo.y, u1, v1), at(lo.x, lo.y, u0, v1)}};
}

struct DrawCommand {
  enum class Kind { Quads, Triangles, Text, PushClip, PopClip };
  Kind kind = Kind::Quads;

  const Sprite* sprite = nullptr;  // null: plain colour
  Color color;                     // tint, alpha = opacity
  std::vector<ScreenQuad> quads;
  std::vector<ScreenVertex> triangles;

  // Text: the string (rich tags included), its style, and the box in the node's local units.
  std::string text;
  const Text* style = nullptr;  // null: default style (dropdown captions)
  int fontSize = 28;
  TextAlign alignment = TextAlign::MiddleCenter;
  // Left and right are the box's own sides, whatever the text's direction (a mirrored layout has
  // already put its alignment on the reading side).
  bool alignmentBySide = false;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1;
  Affine2D localToScreen;
  float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;  // bottom-left corner and size; 0 width: no box

  // Clip: screen rectangle.
  float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

}  // namespace platform::render
