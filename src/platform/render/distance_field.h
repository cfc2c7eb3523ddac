#pragma once
// A shape's distance sampled once at every pixel centre of a region, so one costly shape (a label,
// a tile outline) can be filled, outlined and shadowed many times over, or reused for many pictures.
#include <vector>

#include "platform/render/shape.h"

namespace platform::render {

class DistanceField {
 public:
  // Samples `shape` over its bounds grown by `margin`, clipped to a width x height picture.
  DistanceField(const Shape& shape, int width, int height, float margin);
  // Round-capped strokes, sampled stroke by stroke near each segment only: far cheaper than
  // asking the shape at every pixel for labels made of many short segments.
  static DistanceField Strokes(const std::vector<std::vector<Point>>& lines, float radius, int width,
                               int height, float margin);

  int X0() const { return _x0; }
  int Y0() const { return _y0; }
  int X1() const { return _x1; }
  int Y1() const { return _y1; }
  // Distance at pixel (x, y); far outside when (x, y) is outside the sampled region.
  float At(int x, int y) const {
    if (x < _x0 || y < _y0 || x >= _x1 || y >= _y1) return 1e6f;
    return _values[static_cast<size_t>(y - _y0) * static_cast<size_t>(_x1 - _x0) +
                   static_cast<size_t>(x - _x0)];
  }

 private:
  DistanceField() = default;
  int _x0 = 0, _y0 = 0, _x1 = 0, _y1 = 0;
  std::vector<float> _values;
};

}  // namespace platform::render
