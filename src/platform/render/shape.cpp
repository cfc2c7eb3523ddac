/*
 * Each shape here is a function giving the signed distance from a pixel position to the edge,
 * negative inside, paired with a bounding box. The primitives write that formula directly. The
 * combining methods capture shared pointers to their operands' functions and wrap them in a new
 * one, so sampling a combined shape runs down a tree of calls and the operands stay unchanged. The
 * box is worked out separately at each step and DistanceAt never consults it, so a change to a
 * formula needs a matching change to its box.
 */
#include "platform/render/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The projection of p onto the segment is clamped to its ends. From (0,0) to (10,0) with p at
// (13,4), t is 1.3, clamped to 1, and the distance is 5. A zero-length segment takes t = 0 and
// measures to the point itself, which Strokes uses for dots.
float SegmentDistance(float px, float py, const Point& a, const Point& b) {
  float ex = b.x - a.x, ey = b.y - a.y;
  float wx = px - a.x, wy = py - a.y;
  float len2 = ex * ex + ey * ey;
  float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(wx - ex * t, wy - ey * t);
}

// Needs at least one point, since the box starts from the first.
Box BoundsOf(const std::vector<Point>& points) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
  }
  return box;
}

}  // namespace

Box Box::United(const Box& o) const {
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Shape::Shape(Distance distance, Box bounds)
    : _distance(std::make_shared<const Distance>(std::move(distance))), _bounds(bounds) {}

Shape Shape::RoundedRect(Box box, float radius) {
  float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f;
  float hx = (box.x1 - box.x0) * 0.5f, hy = (box.y1 - box.y0) * 0.5f;
  // Half the shorter side is the largest radius that fits: a 40 by 20 box asked for 50 gets 10 and
  // becomes a capsule. The box must not be inverted, because std::clamp needs its low limit not
  // above its high one.
  radius = std::clamp(radius, 0.0f, std::min(hx, hy));
  return Shape(
      [=](float x, float y) {
        float qx = std::abs(x - cx) - (hx - radius);
        float qy = std::abs(y - cy) - (hy - radius);
        // The first term measures outside the inner rectangle, the second inside it. At the centre
        // of a 20 by 10 box with radius 2, qx is -8 and qy is -3, giving 0 - 3 - 2 = -5, the
        // distance to the nearest side.
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      },
      box);
}

Shape Shape::Circle(float cx, float cy, float radius) {
  return Shape([=](float x, float y) { return Length(x - cx, y - cy) - radius; },
               {cx - radius, cy - radius, cx + radius, cy + radius});
}

Shape Shape::Ellipse(float cx, float cy, float rx, float ry) {
  // A first-order distance estimate: exact enough for one pixel of anti-aliasing.
  return Shape(
      [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = Length(nx, ny);
        float gx = nx / rx, gy = ny / ry;
        float g = Length(gx, gy);
        // k is 1 on the edge, and dividing k - 1 by its slope g / k turns it into pixels. At the
        // exact centre g is 0, so the smaller radius is returned instead of dividing by zero. Both
        // radii must be non-zero.
        return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
      },
      {cx - rx, cy - ry, cx + rx, cy + ry});
}

Shape Shape::Polygon(std::vector<Point> points) {
  Box bounds = BoundsOf(points);
  auto shared = std::make_shared<const std::vector<Point>>(std::move(points));
  return Shape(
      [shared](float x, float y) {
        const auto& v = *shared;
        float best = 1e30f;
        bool inside = false;
        // j starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
          best = std::min(best, SegmentDistance(x, y, v[j], v[i]));
          // Each edge crossed by a ray to the right flips `inside`. Comparing both ends with the
          // same strict test counts a shared corner once and skips level edges, which would
          // otherwise divide by zero.
          if ((v[i].y > y) != (v[j].y > y) &&
              x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
          }
        }
        return inside ? -best : best;
      },
      bounds);
}

Shape Shape::Strokes(const std::vector<std::vector<Point>>& polylines, float radius) {
  // Each stroke keeps its box, so a point far from a stroke skips its segments.
  struct Stroke {
    Box box;
    std::vector<std::pair<Point, Point>> segments;
  };
  std::vector<Stroke> strokes;
  // An inverted box, so the first United replaces it entirely.
  Box bounds{1e30f, 1e30f, -1e30f, -1e30f};
  for (const auto& line : polylines) {
    if (line.empty()) continue;
    Stroke stroke{BoundsOf(line), {}};
    bounds = bounds.United(stroke.box);
    // A lone point becomes a zero-length segment, drawn as a round dot.
    if (line.size() == 1) stroke.segments.push_back({line[0], line[0]});
    for (size_t i = 1; i < line.size(); ++i) stroke.segments.push_back({line[i - 1], line[i]});
    strokes.push_back(std::move(stroke));
  }
  if (strokes.empty()) return Shape([](float, float) { return 1e30f; }, {});
  auto shared = std::make_shared<const std::vector<Stroke>>(std::move(strokes));
  return Shape(
      [shared, radius](float x, float y) {
        float best = 1e30f;
        for (const Stroke& stroke : *shared) {
          float bx = std::max({stroke.box.x0 - x, 0.0f, x - stroke.box.x1});
          float by = std::max({stroke.box.y0 - y, 0.0f, y - stroke.box.y1});
          // The box distance can't exceed the distance to any segment within, so a stroke whose
          // box is no nearer than `best` can't improve it. The radius is the same for all strokes
          // and comes off at the end.
          if (bx * bx + by * by >= best * best) continue;
          for (const auto& [a, b] : stroke.segments) best = std::min(best, SegmentDistance(x, y, a, b));
        }
        return best - radius;
      },
      bounds.Grown(radius));
}

Shape Shape::Heart(float cx, float cy, float size) {
  // The classic two-arc heart on a unit frame (tip at y = 0, lobes near y = 1), y pointing up.
  const float unit = size / 1.1f;
  const float top = cy;
  return Shape(
      [=](float x, float y) {
        float px = std::abs(x - cx) / unit;
        float py = (top + size - y) / unit - 0.08f;
        // Mirroring by abs leaves one half to solve. Beyond the line px + py = 1 the edge is a
        // lobe circle centred at (0.25, 0.75).
        if (py + px > 1.0f) return (Length(px - 0.25f, py - 0.75f) - std::numbers::sqrt2_v<float> / 4) * unit;
        float a = Length(px, py - 1.0f);
        float m = std::max(px + py, 0.0f) * 0.5f;
        float b = Length(px - m, py - m);
        float sign = px - py > 0 ? 1.0f : -1.0f;
        // Below that line the nearest edge is either the notch at (0, 1) or the diagonal side
        // rising from the tip. The side of the diagonal gives the sign, and `unit` converts back
        // to pixels.
        return std::min(a, b) * sign * unit;
      },
      {cx - size * 0.62f, cy - size * 0.02f, cx + size * 0.62f, cy + size});
}

// Corners alternate between the two radii, clockwise from the top: 5 points give 10 corners, 36
// degrees apart. `points` must be at least 1.
Shape Shape::Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Point> corners;
  for (int i = 0; i < points * 2; ++i) {
    float angle = static_cast<float>(i) * std::numbers::pi_v<float> / points;
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
  }
  return Polygon(std::move(corners));
}

Shape Shape::United(const Shape& other) const {
  auto a = _distance, b = other._distance;
  return Shape([a, b](float x, float y) { return std::min((*a)(x, y), (*b)(x, y)); },
               _bounds.United(other._bounds));
}

// Negating the other distance swaps its inside and outside. Cutting away can't enlarge the shape,
// so the old box still holds.
Shape Shape::Minus(const Shape& other) const {
  auto a = _distance, b = other._distance;
  return Shape([a, b](float x, float y) { return std::max((*a)(x, y), -(*b)(x, y)); }, _bounds);
}

Shape Shape::Intersected(const Shape& other) const {
  auto a = _distance, b = other._distance;
  Box box{std::max(_bounds.x0, other._bounds.x0), std::max(_bounds.y0, other._bounds.y0),
          std::min(_bounds.x1, other._bounds.x1), std::min(_bounds.y1, other._bounds.y1)};
  return Shape([a, b](float x, float y) { return std::max((*a)(x, y), (*b)(x, y)); }, box);
}

// With width 4, a point 1 pixel inside the old edge gives 1 - 2 = -1, in the band; one 3 pixels
// inside gives 1, outside it.
Shape Shape::Outline(float width) const {
  auto a = _distance;
  float half = width * 0.5f;
  return Shape([a, half](float x, float y) { return std::abs((*a)(x, y)) - half; }, _bounds.Grown(half));
}

Shape Shape::Grown(float by) const {
  auto a = _distance;
  // Shrinking keeps the old box, which is still large enough.
  return Shape([a, by](float x, float y) { return (*a)(x, y) - by; }, _bounds.Grown(std::max(by, 0.0f)));
}

Shape Shape::Moved(float dx, float dy) const {
  auto a = _distance;
  return Shape([a, dx, dy](float x, float y) { return (*a)(x - dx, y - dy); }, _bounds.Moved(dx, dy));
}

Shape Shape::Rotated(float degrees, float cx, float cy) const {
  auto a = _distance;
  float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(radians), s = std::sin(radians);
  // Corners of the old box, turned, bound the new one.
  Box box{1e30f, 1e30f, -1e30f, -1e30f};
  for (Point p : {Point{_bounds.x0, _bounds.y0}, Point{_bounds.x1, _bounds.y0}, Point{_bounds.x0, _bounds.y1},
                  Point{_bounds.x1, _bounds.y1}}) {
    float rx = cx + (p.x - cx) * c - (p.y - cy) * s;
    float ry = cy + (p.x - cx) * s + (p.y - cy) * c;
    box = box.United({rx, ry, rx, ry});
  }
  return Shape(
      [a, c, s, cx, cy](float x, float y) {
        // Sample the unturned shape at the point turned back.
        float ux = cx + (x - cx) * c + (y - cy) * s;
        float uy = cy - (x - cx) * s + (y - cy) * c;
        return (*a)(ux, uy);
      },
      box);
}

}  // namespace platform::render
