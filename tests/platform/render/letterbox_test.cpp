#include "platform/render/letterbox.h"

#include <gtest/gtest.h>

namespace platform::render {
namespace {

struct FitCase {
  float outW, outH;
  float scale, x, y, w, h;
};

TEST(LetterboxTest, FitsTheDesignCentredWithBarsOnTheSpareSidesAndGrowsTallOnTallPhones) {
  const FitCase cases[] = {
      {720, 1334, 1, 0, 0, 720, 1334},       // the design size itself
      {1440, 2668, 2, 0, 0, 1440, 2668},     // high-DPI double
      {1000, 1334, 1, 140, 0, 720, 1334},    // wider: bars left and right
      {1080, 2400, 1.5f, 0, 0, 1080, 2400},  // 20:9: the canvas grows to 720 x 1600, no bars
      {1170, 2532, 1.625f, 0, 0, 1170, 2532},
      {720, 2000, 1, 0, 133, 720, 1734},  // taller than the growth allows: bars top and bottom
      {1920, 1080, 1080.0f / 1334, (1920 - 720 * 1080.0f / 1334) / 2, 0, 720 * 1080.0f / 1334, 1080},
      {360, 667, 0.5f, 0, 0, 360, 667},
  };
  for (const FitCase& c : cases) {
    Letterbox box(c.outW, c.outH);
    EXPECT_NEAR(box.Scale(), c.scale, 1e-4) << c.outW << "x" << c.outH;
    EXPECT_NEAR(box.View().x, c.x, 1.0f);
    EXPECT_NEAR(box.View().y, c.y, 1.0f);
    EXPECT_NEAR(box.View().width, c.w, 1.0f);
    EXPECT_NEAR(box.View().height, c.h, 1.0f);
  }
}

TEST(LetterboxTest, ATallCanvasIsTheDesignsWidthAndTheOutputsHeight) {
  const Letterbox box(1080, 2400);
  EXPECT_FLOAT_EQ(box.DesignWidth(), 720);
  EXPECT_FLOAT_EQ(box.DesignHeight(), 1600);
  float dx, dy;
  box.ToDesign(1080, 2400, dx, dy);
  EXPECT_FLOAT_EQ(dx, 720);
  EXPECT_FLOAT_EQ(dy, 1600);
  EXPECT_FLOAT_EQ(Letterbox(1334, 720).DesignHeight(), 1334);  // landscape keeps the design, bars beside
}

TEST(LetterboxTest, PointsMapBothWaysAndBarsAreOutside) {
  Letterbox box(1000, 1334);
  float dx, dy, ox, oy;
  box.ToDesign(140, 0, dx, dy);
  EXPECT_FLOAT_EQ(dx, 0);
  EXPECT_FLOAT_EQ(dy, 0);
  // With scale 1 and a left bar of (1000 - 720) / 2 = 140, output x 500 becomes design x 360.
  box.ToDesign(500, 667, dx, dy);
  EXPECT_FLOAT_EQ(dx, 360);
  EXPECT_FLOAT_EQ(dy, 667);
  box.ToOutput(dx, dy, ox, oy);
  EXPECT_FLOAT_EQ(ox, 500);
  EXPECT_FLOAT_EQ(oy, 667);
  EXPECT_FALSE(box.Contains(100, 600));
  EXPECT_TRUE(box.Contains(141, 600));
  EXPECT_FALSE(box.Contains(861, 600));
}

struct InsetCase {
  float outW, outH, insetTop, insetBottom;
  int top, bottom;
};

TEST(LetterboxTest, SafeAreaInsetsCoverTheCanvasOnlyWhereNoBarKeepsThemOff) {
  const InsetCase cases[] = {
      {1170, 2532, 141, 102, 141, 102},  // a notched phone: the canvas reaches both edges
      {1170, 2532, 0, 0, 0, 0},
      {720, 2000, 141, 100, 8, 0},      // bars of 133 above and below take most of it
      {1000, 1334, 40, 20, 40, 20},     // bars beside the canvas do not help
      {1170, 2532, 140.2f, 0, 141, 0},  // whole pixels, rounded away from the notch
      {1170, 2532, -5, -1, 0, 0},
  };
  for (const InsetCase& c : cases) {
    int top = -1, bottom = -1;
    Letterbox(c.outW, c.outH).CoveredEdges(c.insetTop, c.insetBottom, top, bottom);
    EXPECT_EQ(top, c.top) << c.outW << "x" << c.outH << " inset " << c.insetTop;
    EXPECT_EQ(bottom, c.bottom) << c.outW << "x" << c.outH << " inset " << c.insetBottom;
  }
}

TEST(LetterboxTest, AZeroSizedOutputDoesNotDivideByZero) {
  for (auto [w, h] : {std::pair{0.0f, 0.0f}, std::pair{-5.0f, 100.0f}, std::pair{100.0f, 0.0f}}) {
    Letterbox box(w, h);
    EXPECT_EQ(box.Scale(), 0);
    float dx, dy;
    // With scale 0 there is nothing to divide by, so the design's centre is the answer.
    box.ToDesign(10, 10, dx, dy);
    EXPECT_FLOAT_EQ(dx, 360);
    EXPECT_FLOAT_EQ(dy, 667);
    EXPECT_FALSE(box.Contains(0, 0));
  }
}

}  // namespace
}  // namespace platform::render
