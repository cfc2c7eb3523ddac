#pragma once
// What fills a shape: one colour, a linear gradient between two points or a radial one.
#include "platform/engine/color.h"

namespace platform::render {

class Paint {
 public:
  Paint(Color solid);  // NOLINT: a colour is a paint
  static Paint Linear(float x0, float y0, Color from, float x1, float y1, Color to);
  static Paint Radial(float cx, float cy, float radius, Color inner, Color outer);

  Color At(float x, float y) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint() = default;
  Kind _kind = Kind::Solid;
  Color _from, _to;
  float _x0 = 0, _y0 = 0, _x1 = 0, _y1 = 0, _radius = 1;
};

}  // namespace platform::render
