/*
 * Builds triangle lists, three points per triangle, covering the filled share of a unit square.
 * Each fill passes its amount through Clamp first and answers an empty list when nothing is
 * visible. Bars are a single quad; a partial pie is a fan around the centre whose outer points
 * EdgePoint puts on the border.
 */
#include "platform/render/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {

// Two triangles sharing the diagonal from (u0, v0) to (u1, v1).
void PushQuad(std::vector<UvPoint>& out, float u0, float v0, float u1, float v1) {
  out.insert(out.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}});
}

// Where the ray from the centre at `degrees` (clockwise from straight up) leaves the unit square.
UvPoint EdgePoint(double degrees) {
  double radians = degrees * std::numbers::pi / 180.0;
  double dx = std::sin(radians);
  double dy = -std::cos(radians);
  // Stretches the direction until its longer part is 0.5, half the side: at 45 degrees both parts
  // are about 0.707, t is 0.707 and the point is the corner (1, 0). Sine and cosine are never both
  // zero, so the division holds.
  double t = 0.5 / std::max(std::abs(dx), std::abs(dy));
  return {static_cast<float>(0.5 + dx * t), static_cast<float>(0.5 + dy * t)};
}

}  // namespace

float FillGeometry::Clamp(float amount) {
  // Negated because every comparison with NaN is false, which sends NaN here too.
  if (!(amount > 0)) return 0;
  return std::min(amount, 1.0f);
}

std::vector<UvPoint> FillGeometry::Horizontal(float amount, bool fromRight) {
  std::vector<UvPoint> out;
  amount = Clamp(amount);
  if (amount <= 0) return out;
  if (fromRight)
    PushQuad(out, 1 - amount, 0, 1, 1);
  else
    PushQuad(out, 0, 0, amount, 1);
  return out;
}

std::vector<UvPoint> FillGeometry::Vertical(float amount, bool fromTop) {
  std::vector<UvPoint> out;
  amount = Clamp(amount);
  if (amount <= 0) return out;
  if (fromTop)
    PushQuad(out, 0, 0, 1, amount);
  else
    PushQuad(out, 0, 1 - amount, 1, 1);
  return out;
}

std::vector<UvPoint> FillGeometry::Radial(float amount, Origin origin, bool clockwise) {
  std::vector<UvPoint> out;
  amount = Clamp(amount);
  if (amount <= 0) return out;
  if (amount >= 1) {
    PushQuad(out, 0, 0, 1, 1);
    return out;
  }
  double start = 0;
  switch (origin) {
    case Origin::Top: start = 0; break;
    case Origin::Right: start = 90; break;
    case Origin::Bottom: start = 180; break;
    case Origin::Left: start = 270; break;
  }
  const double sweep = amount * 360.0;
  // Angles along the swept edge: the start, every corner passed, the end.
  std::vector<double> angles{0};
  for (double corner = 45; corner < 360; corner += 90) {
    // Degrees from the start to this corner in the direction of travel; 720 keeps fmod's input
    // positive. Starting at 90 clockwise, corner 45 lies 315 away; anticlockwise it lies 45 away.
    double relative = std::fmod(clockwise ? corner - start + 720 : start - corner + 720, 360.0);
    if (relative > 0 && relative < sweep) angles.push_back(relative);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  const UvPoint centre{0.5f, 0.5f};
  // Corners must be fan points or a straight edge would cut them off: a quarter from the top has
  // angles 0, 45 and 90, so two triangles. Anticlockwise fills come out with the opposite winding.
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    double a0 = clockwise ? start + angles[i] : start - angles[i];
    double a1 = clockwise ? start + angles[i + 1] : start - angles[i + 1];
    out.push_back(centre);
    out.push_back(EdgePoint(a0));
    out.push_back(EdgePoint(a1));
  }
  return out;
}

}  // namespace platform::render
