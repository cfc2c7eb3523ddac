#include "content/merge_palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
using platform::Color;

namespace {

float Distance(const Color& a, const Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(MergePaletteTest, TheFirstFifteenAreTheMergeColours) {
  EXPECT_EQ(MergePalette::Of(1), Color::Bytes(248, 162, 177));
  EXPECT_EQ(MergePalette::Of(6), Color::Bytes(138, 149, 236));
  EXPECT_EQ(MergePalette::Of(15), Color::Bytes(169, 248, 136));
  EXPECT_EQ(MergePalette::Of(0), MergePalette::Of(1));
  EXPECT_EQ(MergePalette::Of(-7), MergePalette::Of(1));
}

TEST(MergePaletteTest, NumbersAboveFifteenContinueWithDistinctValidColours) {
  for (int n = 16; n <= 200; ++n) {
    Color c = MergePalette::Of(n);
    for (float v : {c.r, c.g, c.b}) {
      EXPECT_GE(v, 0.0f) << n;
      EXPECT_LE(v, 1.0f) << n;
    }
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_GT(Distance(c, MergePalette::Of(n - 1)), 0.05f) << n;   // neighbours differ
    EXPECT_GT(Distance(c, MergePalette::Of(n - 15)), 0.05f) << n;  // not the table again
  }
  EXPECT_EQ(MergePalette::Of(1 << 30), MergePalette::Of(1 << 30));  // huge numbers are fine
}

}  // namespace
}  // namespace content
