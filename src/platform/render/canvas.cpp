/*
 * Paints antialiased shapes and soft shadows into a float buffer of premultiplied colour and
 * converts it to bytes at the end. Each Fill and Shadow turns a signed distance, negative inside,
 * into a coverage from 0 to 1, and Composite blends the paint over the buffer by it. Later calls
 * cover earlier ones, so a shadow has to be drawn before the shape casting it.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

// A negative size gives an empty canvas. The buffer is sized from the clamped members, so they
// must be declared before it.
Canvas::Canvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * _height) {}

template <typename Coverage>
void Canvas::Composite(const Box& bounds, const Paint& paint, float opacity, Coverage coverage) {
  // The extra pixel keeps the soft edge, which reaches half a pixel outside the outline; clipping
  // to the canvas keeps the buffer index in range.
  int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0)) - 1);
  int x1 = std::min(_width, static_cast<int>(std::ceil(bounds.x1)) + 1);
  int y1 = std::min(_height, static_cast<int>(std::ceil(bounds.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float cover = coverage(px, py) * opacity;
      if (cover <= 0) continue;
      Color c = paint.At(px, py);
      float a = std::clamp(c.a * cover, 0.0f, 1.0f);
      Premultiplied& dst = _pixels[static_cast<size_t>(y) * _width + x];
      // Half-covered opaque white on an empty pixel stores 0.5 in all four channels; ToImage
      // divides by alpha and gets full white back.
      float keep = 1 - a;
      dst.r = c.r * a + dst.r * keep;
      dst.g = c.g * a + dst.g * keep;
      dst.b = c.b * a + dst.b * keep;
      dst.a = a + dst.a * keep;
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
  Composite(shape.Bounds(), paint, opacity,
            [&](float x, float y) { return std::clamp(0.5f - shape.DistanceAt(x, y), 0.0f, 1.0f); });
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, Color color) {
  blur = std::max(blur, 1.0f);
  Composite(shape.Bounds().Moved(dx, dy).Grown(blur), Paint(color), 1, [&](float x, float y) {
    // The ramp runs blur pixels to both sides of the outline: with blur 8, distance 8 gives 0, the
    // outline 0.5 and -8 gives 1. Hence the bounds grown by blur.
    float t = std::clamp(0.5f - shape.DistanceAt(x - dx, y - dy) / (2 * blur), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  });
}

void Canvas::Fill(const DistanceField& field, float grow, const Paint& paint, float opacity) {
  Box region{static_cast<float>(field.X0()), static_cast<float>(field.Y0()), static_cast<float>(field.X1()),
             static_cast<float>(field.Y1())};
  Composite(region, paint, opacity, [&](float x, float y) {
    // Truncating the pixel centre gives the field's cell, 12.5 to 12. A positive grow moves the
    // outline outward.
    return std::clamp(0.5f - (field.At(static_cast<int>(x), static_cast<int>(y)) - grow), 0.0f, 1.0f);
  });
}

void Canvas::Shadow(const DistanceField& field, float grow, int dx, int dy, float blur, Color color) {
  blur = std::max(blur, 1.0f);
  // The region isn't widened by grow or blur, so the field needs that much margin around its
  // outline or the shadow is cut off.
  Box region = Box{static_cast<float>(field.X0()), static_cast<float>(field.Y0()),
                   static_cast<float>(field.X1()), static_cast<float>(field.Y1())}
                   .Moved(static_cast<float>(dx), static_cast<float>(dy));
  Composite(region, Paint(color), 1, [&](float x, float y) {
    float d = field.At(static_cast<int>(x) - dx, static_cast<int>(y) - dy) - grow;
    float t = std::clamp(0.5f - d / (2 * blur), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  });
}

RgbaImage Canvas::ToImage() const {
  RgbaImage image(_width, _height);
  auto& out = image.Pixels();
  auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < _pixels.size(); ++i) {
    const Premultiplied& p = _pixels[i];
    // Near-zero alpha would blow up the division, so such pixels get black colour.
    float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
    out[i * 4 + 0] = toByte(p.r * inv);
    out[i * 4 + 1] = toByte(p.g * inv);
    out[i * 4 + 2] = toByte(p.b * inv);
    out[i * 4 + 3] = toByte(p.a);
  }
  return image;
}

}  // namespace platform::render
