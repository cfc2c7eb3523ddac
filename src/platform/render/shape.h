#pragma once
// A 2D shape as a signed distance (negative inside, in pixels) with a bounding box. Procedural
// art is built from these: anti-aliasing, outlines and soft shadows all come from the distance.
#include <functional>
#include <memory>
#include <vector>

namespace platform::render {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Box Moved(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  Box United(const Box& o) const;
};

struct Point {
  float x = 0, y = 0;
};

class Shape {
 public:
  using Distance = std::function<float(float x, float y)>;
  Shape(Distance distance, Box bounds);

  float DistanceAt(float x, float y) const { return (*_distance)(x, y); }
  const Box& Bounds() const { return _bounds; }

  static Shape RoundedRect(Box box, float radius);
  static Shape Circle(float cx, float cy, float radius);
  static Shape Ellipse(float cx, float cy, float rx, float ry);
  // Any simple polygon, points in order.
  static Shape Polygon(std::vector<Point> points);
  // Round-capped strokes along polylines (one list of points per stroke).
  static Shape Strokes(const std::vector<std::vector<Point>>& polylines, float radius);
  // A heart `size` pixels tall with its top centre-line at cy.
  static Shape Heart(float cx, float cy, float size);
  static Shape Star(float cx, float cy, float outer, float inner, int points);

  Shape United(const Shape& other) const;
  Shape Minus(const Shape& other) const;
  Shape Intersected(const Shape& other) const;
  // The band of `width` centred on the edge.
  Shape Outline(float width) const;
  // Grown outwards (shrunk for negative `by`); corners get rounder.
  Shape Grown(float by) const;
  Shape Moved(float dx, float dy) const;
  // Turned by `degrees` clockwise about (cx, cy).
  Shape Rotated(float degrees, float cx, float cy) const;

 private:
  std::shared_ptr<const Distance> _distance;
  Box _bounds;
};

}  // namespace platform::render
