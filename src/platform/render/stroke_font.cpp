/*
 * Turns short labels into round-capped strokes from a small built-in table of characters, with no
 * font file. Layout measures the text, narrows it if needed and places each glyph's centre-lines
 * in pixels; Label hands those lines to Shape::Strokes to get a shape. Characters without a glyph
 * are skipped silently, so Covers is the way to find out beforehand whether a text can be drawn
 * whole.
 */
#include "platform/render/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::render {
namespace {

using Line = std::vector<Point>;

// Glyph centre-lines live in a frame where the cap height runs from y = 0 (top) to y = 1.
struct Glyph {
  // In cap heights, without the gap to the next glyph. Lines may pass the frame: the bar of '$'
  // runs from -0.1 to 1.1.
  float width = 0;
  std::vector<Line> lines;
};

// Points along an ellipse arc; angles in degrees, counter-clockwise on screen from the right.
Line Arc(float cx, float cy, float rx, float ry, float from, float to) {
  Line line;
  // About one segment for every 10 degrees, so a full circle gets 36, and at least four for short
  // arcs.
  const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 10));
  for (int i = 0; i <= steps; ++i) {
    float t = (from + (to - from) * static_cast<float>(i) / steps) * std::numbers::pi_v<float> / 180.0f;
    line.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
  }
  return line;
}

// A quadratic Bezier curve in 12 segments; it starts at a and ends at b, and `control` only pulls
// it.
Line Curve(Point a, Point control, Point b) {
  Line line;
  for (int i = 0; i <= 12; ++i) {
    float t = static_cast<float>(i) / 12, u = 1 - t;
    line.push_back({u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                    u * u * a.y + 2 * u * t * control.y + t * t * b.y});
  }
  return line;
}

// The result is one polyline, so a straight segment links the end of a to the start of b, as
// between the bowl and base of '2'.
Line Join(Line a, const Line& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The table is built once and never changes, so the returned pointer stays valid. A line of one
// point, as in '?', is drawn as a dot.
const Glyph* Find(char c) {
  static const std::vector<std::pair<char, Glyph>> glyphs = {
      {'0', {0.62f, {Arc(0.31f, 0.5f, 0.31f, 0.5f, 0, 360)}}},
      {'1', {0.42f, {{{0.04f, 0.2f}, {0.3f, 0.0f}, {0.3f, 1.0f}}}}},
      {'2', {0.62f, {Join(Arc(0.31f, 0.29f, 0.3f, 0.29f, 165, -25), {{0.0f, 1.0f}, {0.62f, 1.0f}})}}},
      {'3',
       {0.6f,
        {Arc(0.29f, 0.245f, 0.28f, 0.245f, 155, -90),
         Arc(0.3f, 0.745f, 0.3f, 0.255f, 90, -155),
         {{0.14f, 0.49f}, {0.3f, 0.49f}}}}},
      {'4', {0.66f, {{{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.68f}, {0.66f, 0.68f}}}}},
      {'5',
       {0.62f,
        {Join({{0.56f, 0.0f}, {0.08f, 0.0f}, {0.04f, 0.46f}}, Arc(0.31f, 0.69f, 0.31f, 0.31f, 125, -150))}}},
      {'6',
       {0.62f,
        {Arc(0.31f, 0.69f, 0.31f, 0.31f, 0, 360), Curve({0.0f, 0.69f}, {0.0f, 0.02f}, {0.5f, 0.02f})}}},
      {'7', {0.6f, {{{0.0f, 0.0f}, {0.6f, 0.0f}, {0.18f, 1.0f}}}}},
      {'8', {0.62f, {Arc(0.31f, 0.245f, 0.26f, 0.245f, 0, 360), Arc(0.31f, 0.735f, 0.31f, 0.265f, 0, 360)}}},
      {'9',
       {0.62f,
        {Arc(0.31f, 0.31f, 0.31f, 0.31f, 0, 360), Curve({0.62f, 0.31f}, {0.62f, 0.98f}, {0.12f, 0.98f})}}},
      {'+', {0.62f, {{{0.31f, 0.2f}, {0.31f, 0.8f}}, {{0.01f, 0.5f}, {0.61f, 0.5f}}}}},
      {'-', {0.5f, {{{0.02f, 0.5f}, {0.48f, 0.5f}}}}},
      {'x', {0.52f, {{{0.02f, 0.42f}, {0.5f, 0.98f}}, {{0.5f, 0.42f}, {0.02f, 0.98f}}}}},
      {'$',
       {0.58f,
        {Join(Arc(0.29f, 0.3f, 0.27f, 0.2f, 25, 270), Arc(0.29f, 0.7f, 0.27f, 0.2f, 90, -155)),
         {{0.29f, -0.1f}, {0.29f, 1.1f}}}}},
      {'?', {0.56f, {Join(Arc(0.28f, 0.26f, 0.27f, 0.26f, 160, -60), {{0.28f, 0.62f}}), {{0.28f, 0.97f}}}}},
  };
  for (const auto& [key, glyph] : glyphs) {
    if (key == c) return &glyph;
  }
  return nullptr;
}

}  // namespace

// True for an empty text, for which Layout returns no lines.
bool StrokeFont::Covers(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return Find(c) != nullptr; });
}

Shape StrokeFont::Label(std::string_view text, float cx, float cy, float height, float maxWidth,
                        float weight) {
  StrokeText strokes = Layout(text, cx, cy, height, maxWidth, weight);
  return Shape::Strokes(strokes.lines, strokes.radius);
}

StrokeText StrokeFont::Layout(std::string_view text, float cx, float cy, float height, float maxWidth,
                              float weight) {
  const float stroke = height * weight;
  // At height 40 and weight 0.2 the stroke is 8 and the lines span 32; the caps add 4 at each end.
  float scale = height - stroke;  // centre-lines span the height less one stroke
  const float gap = 0.16f;
  float width = 0;
  int count = 0;
  for (char c : text) {
    if (const Glyph* glyph = Find(c)) {
      width += glyph->width + (count > 0 ? gap : 0);
      ++count;
    }
  }
  if (count == 0) return {};
  // Narrow the spacing and the glyphs (not the stroke) when the label would be too wide.
  float inked = width * scale + stroke;
  // Solves width * scale * squeeze + stroke = maxWidth. A width of 2 at scale 32 with stroke 8
  // needs 72; a limit of 40 gives 32 / 64 = 0.5. A limit no wider than the stroke is ignored, as
  // the factor would be zero or negative.
  float squeeze = inked > maxWidth && maxWidth > stroke ? (maxWidth - stroke) / (width * scale) : 1.0f;
  float x = cx - width * scale * squeeze * 0.5f;
  float top = cy - scale * 0.5f;
  std::vector<Line> lines;
  for (char c : text) {
    const Glyph* glyph = Find(c);
    if (!glyph) continue;
    for (const Line& line : glyph->lines) {
      Line placed;
      // Only x is squeezed, so a narrowed label keeps its height.
      for (const Point& p : line) placed.push_back({x + p.x * scale * squeeze, top + p.y * scale});
      lines.push_back(std::move(placed));
    }
    x += (glyph->width + gap) * scale * squeeze;
  }
  return {std::move(lines), stroke * 0.5f};
}

}  // namespace platform::render
