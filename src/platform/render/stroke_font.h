#pragma once
// A rounded stroke font for the labels baked into procedural art (cube numbers, "+2", "-1",
// "$", "x2"): digits, + - $ x ? drawn as round-capped strokes, so it needs no font file and
// looks the same everywhere. Other characters are skipped.
#include <string_view>
#include <vector>

#include "platform/render/shape.h"

namespace platform::render {

struct StrokeText {
  std::vector<std::vector<Point>> lines;  // centre-lines in pixels
  float radius = 0;                       // half the stroke thickness
};

class StrokeFont {
 public:
  // The label's strokes; see Label.
  static StrokeText Layout(std::string_view text, float cx, float cy, float height, float maxWidth,
                           float weight = 0.2f);
  // The label centred on (cx, cy), `height` pixels tall including the stroke; narrowed
  // to fit `maxWidth`. `weight` is the stroke thickness as a fraction of the height.
  static Shape Label(std::string_view text, float cx, float cy, float height, float maxWidth,
                     float weight = 0.2f);
  // Whether every character of `text` has a glyph.
  static bool Covers(std::string_view text);
};

}  // namespace platform::render
