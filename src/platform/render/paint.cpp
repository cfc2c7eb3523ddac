/*
 * Stores a fill as two end colours plus geometry and evaluates it point by point: At reduces a
 * point to a position t from 0 to 1 and mixes the two colours by it.
 */
#include "platform/render/paint.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

Paint::Paint(Color solid) : _from(solid), _to(solid) {}

Paint Paint::Linear(float x0, float y0, Color from, float x1, float y1, Color to) {
  Paint p;
  p._kind = Kind::Linear;
  p._from = from, p._to = to;
  p._x0 = x0, p._y0 = y0, p._x1 = x1, p._y1 = y1;
  return p;
}

Paint Paint::Radial(float cx, float cy, float radius, Color inner, Color outer) {
  Paint p;
  p._kind = Kind::Radial;
  p._from = inner, p._to = outer;
  // The floor keeps At from dividing by zero when the radius is 0 or negative.
  p._x0 = cx, p._y0 = cy, p._radius = std::max(radius, 1e-3f);
  return p;
}

Color Paint::At(float x, float y) const {
  switch (_kind) {
    case Kind::Solid: return _from;
    case Kind::Linear: {
      float dx = _x1 - _x0, dy = _y1 - _y0;
      float len2 = dx * dx + dy * dy;
      // Projects the point onto the line between the ends: from (0, 0) to (10, 0), the point (5,
      // 7) gives 50 / 100 = 0.5. Coinciding ends give 0.
      float t = len2 > 0 ? ((x - _x0) * dx + (y - _y0) * dy) / len2 : 0;
      return _from.Mix(_to, std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial: {
      float t = std::sqrt((x - _x0) * (x - _x0) + (y - _y0) * (y - _y0)) / _radius;
      return _from.Mix(_to, std::clamp(t, 0.0f, 1.0f));
    }
  }
  return _from;
}

}  // namespace platform::render
