/*
 * Turns a shape, or a set of polylines, into a grid of signed distances with one sample per pixel
 * centre, which callers read back through At. Both builders first clip a grown bounding box to the
 * picture; that box fixes the origin and row width by which the values are indexed. The
 * constructor then asks the shape at each pixel, while Strokes keeps the smallest squared distance
 * to a segment and converts it at the end.
 */
#include "platform/render/distance_field.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

DistanceField::DistanceField(const Shape& shape, int width, int height, float margin) {
  Box box = shape.Bounds().Grown(margin + 1);
  _x0 = std::clamp(static_cast<int>(std::floor(box.x0)), 0, width);
  _y0 = std::clamp(static_cast<int>(std::floor(box.y0)), 0, height);
  // Clamping from _x0 upwards keeps the width at zero or more: a grown box from 110 to 120 on a
  // picture 100 wide gives _x0 = _x1 = 100, an empty field.
  _x1 = std::clamp(static_cast<int>(std::ceil(box.x1)), _x0, width);
  _y1 = std::clamp(static_cast<int>(std::ceil(box.y1)), _y0, height);
  _values.resize(static_cast<size_t>(_x1 - _x0) * static_cast<size_t>(_y1 - _y0));
  size_t i = 0;
  for (int y = _y0; y < _y1; ++y) {
    for (int x = _x0; x < _x1; ++x)
      _values[i++] = shape.DistanceAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  }
}

DistanceField DistanceField::Strokes(const std::vector<std::vector<Point>>& lines, float radius, int width,
                                     int height, float margin) {
  DistanceField field;
  Box box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const auto& line : lines) {
    for (const Point& p : line) box = box.United({p.x, p.y, p.x, p.y});
  }
  // With no points the box is still inverted, and the empty field makes At answer far outside
  // everywhere.
  if (box.x0 > box.x1) return field;
  box = box.Grown(radius + margin + 1);
  field._x0 = std::clamp(static_cast<int>(std::floor(box.x0)), 0, width);
  field._y0 = std::clamp(static_cast<int>(std::floor(box.y0)), 0, height);
  field._x1 = std::clamp(static_cast<int>(std::ceil(box.x1)), field._x0, width);
  field._y1 = std::clamp(static_cast<int>(std::ceil(box.y1)), field._y0, height);
  const int w = field._x1 - field._x0;
  // Distances beyond the margin are never used, so each segment only writes near itself.
  const float reach = radius + margin + 1;
  // Cells no segment reaches keep this start value and end as margin + 1: radius 3 and margin 4
  // give reach 8, a cell of 64, and 8 - 3 = 5.
  field._values.assign(static_cast<size_t>(w) * static_cast<size_t>(field._y1 - field._y0), reach * reach);
  auto stamp = [&](Point a, Point b) {
    int x0 = std::max(field._x0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    int x1 = std::min(field._x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    int y0 = std::max(field._y0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    int y1 = std::min(field._y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    float ex = b.x - a.x, ey = b.y - a.y;
    float len2 = ex * ex + ey * ey;
    for (int y = y0; y < y1; ++y) {
      float* row = &field._values[static_cast<size_t>(y - field._y0) * static_cast<size_t>(w)];
      for (int x = x0; x < x1; ++x) {
        float wx = static_cast<float>(x) + 0.5f - a.x, wy = static_cast<float>(y) + 0.5f - a.y;
        // The nearest point of the segment, 0 at a and 1 at b. Clamping to the ends makes the caps
        // round; a segment of zero length keeps t at 0 and stamps a disc.
        float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = wx - ex * t, dy = wy - ey * t;
        float& cell = row[x - field._x0];
        cell = std::min(cell, dx * dx + dy * dy);
      }
    }
  };
  for (const auto& line : lines) {
    if (line.size() == 1) stamp(line[0], line[0]);
    for (size_t i = 1; i < line.size(); ++i) stamp(line[i - 1], line[i]);
  }
  // Only squares were compared so far, so one root per pixel is enough; the result is negative
  // inside a stroke.
  for (float& v : field._values) v = std::sqrt(v) - radius;
  return field;
}

}  // namespace platform::render
