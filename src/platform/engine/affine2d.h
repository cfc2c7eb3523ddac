#pragma once
// A 2D affine transform  [a c tx; b d ty; 0 0 1]: p' = (a*x + c*y + tx, b*x + d*y + ty).
// Node::WorldMatrix() composes these from local position, scale and rotation (z, degrees,
// counter-clockwise) through the parents; the renderer and the UI hit test both use it.
#include <cmath>

#include "platform/engine/vec2.h"

namespace platform {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Identity() { return {}; }
  // translate * rotate(degrees) * scale
  static Affine2D Trs(Vec2 t, float rotationDegrees, Vec2 s) {
    float r = rotationDegrees * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    Affine2D m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
  }
  // this * o (apply o first, then this)
  Affine2D operator*(const Affine2D& o) const {
    Affine2D m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and sizes).
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // Inverse; a singular matrix (zero scale) inverts to all zeros, so nothing hits it.
  Affine2D Inverse() const {
    float det = Determinant();
    Affine2D m;
    if (det == 0.0f) {
      m.a = m.b = m.c = m.d = m.tx = m.ty = 0.0f;
      return m;
    }
    float id = 1.0f / det;
    m.a = d * id;
    m.b = -b * id;
    m.c = -c * id;
    m.d = a * id;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
  }
  // Rotation in degrees and scale magnitudes (for keep-world reparenting and renderers).
  float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979323846f; }
  Vec2 Scale() const {
    float sx = std::sqrt(a * a + b * b);
    float sy = Determinant() / (sx == 0.0f ? 1.0f : sx);
    return {sx, sy};
  }
};

}  // namespace platform
