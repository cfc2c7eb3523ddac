/*
 * Checks the triangles that FillGeometry makes for partly filled pictures, in u and v coordinates
 * from 0 to 1. Area tells how much of the unit square is filled and Covers tells which part, so
 * together they check amount, side and direction without fixing how the shape is cut into
 * triangles.
 */
#include "platform/render/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::render {
namespace {

float Area(const std::vector<UvPoint>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const UvPoint &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
    // Half the cross product of two edges. The absolute value makes the winding order irrelevant,
    // but overlapping triangles would be counted twice.
    area += std::abs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) * 0.5f;
  }
  return area;
}

bool Covers(const std::vector<UvPoint>& triangles, UvPoint p) {
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const UvPoint &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
    auto side = [&](UvPoint s, UvPoint e) { return (e.u - s.u) * (p.v - s.v) - (e.v - s.v) * (p.u - s.u); };
    float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    // The point is outside when the three signs disagree; a zero means it is on an edge line and
    // does not count against it.
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(FillGeometryTest, HorizontalFillKeepsTheLeftOrRightPart) {
  for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
    EXPECT_NEAR(Area(FillGeometry::Horizontal(amount)), amount, 1e-5);
    EXPECT_NEAR(Area(FillGeometry::Horizontal(amount, true)), amount, 1e-5);
  }
  auto left = FillGeometry::Horizontal(0.3f);
  EXPECT_TRUE(Covers(left, {0.1f, 0.5f}));
  EXPECT_FALSE(Covers(left, {0.5f, 0.5f}));
  // Filling 0.3 from the right starts at u = 0.7, so 0.9 is in and 0.5 is out.
  auto right = FillGeometry::Horizontal(0.3f, true);
  EXPECT_TRUE(Covers(right, {0.9f, 0.5f}));
  EXPECT_FALSE(Covers(right, {0.5f, 0.5f}));
}

TEST(FillGeometryTest, OutOfRangeAmountsAreClamped) {
  EXPECT_TRUE(FillGeometry::Horizontal(-1).empty());
  // NaN compares false with any number, so it can slip past plain range checks; it has to give an
  // empty fill.
  EXPECT_TRUE(FillGeometry::Radial(std::nanf("")).empty());
  EXPECT_NEAR(Area(FillGeometry::Horizontal(7)), 1, 1e-6);
  EXPECT_NEAR(Area(FillGeometry::Radial(2)), 1, 1e-6);
}

TEST(FillGeometryTest, RadialFillSweepsClockwiseFromItsOrigin) {
  // Area of a pie cut from a square is not linear in the angle, but at the corners' angles it is
  // exact: each eighth of the sweep covers an eighth of the square.
  for (int eighths = 1; eighths < 8; ++eighths) {
    // The first eighth is the triangle from the centre to the top middle and the top-right corner:
    // 0.5 * 0.5 / 2 = 0.125.
    EXPECT_NEAR(Area(FillGeometry::Radial(eighths / 8.0f)), eighths / 8.0f, 1e-5) << eighths;
  }
  // A quarter from the top, clockwise: the top-right quadrant (v grows downwards).
  auto quarter = FillGeometry::Radial(0.25f);
  EXPECT_TRUE(Covers(quarter, {0.75f, 0.25f}));
  EXPECT_FALSE(Covers(quarter, {0.25f, 0.25f}));
  EXPECT_FALSE(Covers(quarter, {0.75f, 0.75f}));
  // The false turns the sweep round, so the quarter from the top lands on the left.
  auto counter = FillGeometry::Radial(0.25f, FillGeometry::Origin::Top, false);
  EXPECT_TRUE(Covers(counter, {0.25f, 0.25f}));
  EXPECT_FALSE(Covers(counter, {0.75f, 0.25f}));
  // Clockwise from the bottom leads to the left side first.
  auto fromBottom = FillGeometry::Radial(0.25f, FillGeometry::Origin::Bottom);
  EXPECT_TRUE(Covers(fromBottom, {0.25f, 0.75f}));
  EXPECT_FALSE(Covers(fromBottom, {0.75f, 0.75f}));
  // 0.61 lies between the bottom middle (0.5) and the bottom-left corner (0.625), so the last
  // point has to be cut to the edge and not run outside the square.
  for (const UvPoint& p : FillGeometry::Radial(0.61f)) {
    EXPECT_GE(p.u, -1e-6f);
    EXPECT_LE(p.u, 1 + 1e-6f);
    EXPECT_GE(p.v, -1e-6f);
    EXPECT_LE(p.v, 1 + 1e-6f);
  }
}

}  // namespace
}  // namespace platform::render
