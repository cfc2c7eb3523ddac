#pragma once
// The visible part of a partly filled image (fill amount 0 to 1) as triangles in the image's
// unit square (u to the right, v downwards), which are also its texture coordinates.
#include <vector>

namespace platform::render {

struct UvPoint {
  float u = 0, v = 0;
};

class FillGeometry {
 public:
  // Where a radial fill starts, as the side of the image it points to.
  enum class Origin { Bottom, Right, Top, Left };

  // Left part of the image (or the right part when `fromRight`), amount x width wide.
  static std::vector<UvPoint> Horizontal(float amount, bool fromRight = false);
  // Bottom part of the image (or the top part when `fromTop`), amount x height tall.
  static std::vector<UvPoint> Vertical(float amount, bool fromTop = false);
  // A pie around the centre, starting at `origin`, clockwise on screen unless told otherwise.
  static std::vector<UvPoint> Radial(float amount, Origin origin = Origin::Top, bool clockwise = true);
  // Amount in [0, 1]; NaN counts as 0.
  static float Clamp(float amount);
};

}  // namespace platform::render
