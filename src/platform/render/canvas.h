#pragma once
// A floating-point drawing surface for procedural art: shapes are composited "over" with
// one pixel of anti-aliasing, soft shadows and glows come from the shape's distance.
#include <vector>

#include "platform/engine/color.h"
#include "platform/render/distance_field.h"
#include "platform/render/paint.h"
#include "platform/render/rgba_image.h"
#include "platform/render/shape.h"

namespace platform::render {

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }

  void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
  // The shape's silhouette moved by (dx, dy) and softened over `blur` pixels.
  void Shadow(const Shape& shape, float dx, float dy, float blur, Color color);
  // The same from a sampled field, grown by `grow` pixels; the shadow moves by whole pixels.
  void Fill(const DistanceField& field, float grow, const Paint& paint, float opacity = 1);
  void Shadow(const DistanceField& field, float grow, int dx, int dy, float blur, Color color);
  RgbaImage ToImage() const;

 private:
  struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
  };
  template <typename Coverage>
  void Composite(const Box& bounds, const Paint& paint, float opacity, Coverage coverage);

  int _width;
  int _height;
  std::vector<Premultiplied> _pixels;
};

}  // namespace platform::render
