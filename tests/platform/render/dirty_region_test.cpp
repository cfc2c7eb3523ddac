/*
 * Feeds lists of drawing steps to a DirtyRegion and checks which rectangles it wants redrawn. A
 * step is a digest of what is drawn plus the box it covers, and the region compares a frame with
 * the one fed before it, so the tests feed a base frame first and then a variation. Covered proves
 * that enough is redrawn, Area that not too much is.
 */
#include "platform/render/dirty_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::render {
namespace {

using Steps = std::vector<DirtyRegion::Step>;

constexpr int kW = 720, kH = 1334;
const PixelRect kScreen{0, 0, kW, kH};

// Every pixel of `box` lies in one of the rectangles.
bool Covered(const std::vector<PixelRect>& rects, const PixelRect& box) {
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool in = false;
      // Cutting a rectangle with the 1 x 1 square at (x, y) gives that square back only if the
      // pixel lies inside.
      for (const PixelRect& r : rects) in = in || r.Intersect({x, y, 1, 1}) == PixelRect{x, y, 1, 1};
      if (!in) return false;
    }
  return true;
}

// A plain sum: pixels shared by two rectangles count twice, so overlap makes the result larger.
long long Area(const std::vector<PixelRect>& rects) {
  long long a = 0;
  for (const PixelRect& r : rects) a += r.Area();
  return a;
}

// Update with a copy of `steps`.
const std::vector<PixelRect>& Feed(DirtyRegion& region, Steps steps, int width, int height) {
  // Update works on this local copy, so the caller's frame keeps its boxes for later checks.
  return region.Update(steps, width, height);
}

// A frame of a background and a row of cubes.
Steps Frame() {
  Steps s{{1, kScreen}};
  // Cubes stand 130 apart and are 100 wide, at x = 40, 170, 300, 430 and 560. Step 0 is the
  // background, so cube i is step i + 1.
  for (int i = 0; i < 5; ++i) s.push_back({100u + i, {40 + i * 130, 600, 100, 100}});
  return s;
}

TEST(DirtyRegionTest, FirstFrameNewSizeAndInvalidateDrawEverything) {
  DirtyRegion region;
  EXPECT_EQ(Feed(region, Frame(), kW, kH), std::vector<PixelRect>{kScreen});
  EXPECT_TRUE(region.Full());
  EXPECT_TRUE(Feed(region, Frame(), kW, kH).empty());
  EXPECT_FALSE(region.Full());
  EXPECT_EQ(Feed(region, Frame(), 800, kH), (std::vector<PixelRect>{{0, 0, 800, kH}}));
  // The frame is the same as before, so only Invalidate can cause the full redraw.
  region.Invalidate();
  EXPECT_EQ(Feed(region, Frame(), 800, kH), (std::vector<PixelRect>{{0, 0, 800, kH}}));
}

TEST(DirtyRegionTest, OnlyTheBoxesOfChangedStepsAreRedrawn) {
  struct Case {
    const char* name;
    Steps next;
    std::vector<PixelRect> mustCover;
  };
  const Steps base = Frame();
  Steps pulsed = base, added = base, removed = base, swapped = base, moved = base;
  // The old box is (300, 600, 100, 100). Both boxes must be covered, the old one to wipe what was
  // there and the new one to draw.
  pulsed[3] = {999, {300, 590, 120, 120}};  // the third cube grows
  // Moves the last four cubes one place down the list. Comparing by position would redraw their
  // 40000 pixels, more than the 33800 allowed below.
  added.insert(added.begin() + 2, {555, {10, 10, 50, 50}});
  removed.erase(removed.begin() + 4);
  std::swap(swapped[1], swapped[2]);  // drawn in another order
  // Copied to the end before the original is erased, as the erase shifts the cubes behind it.
  moved.push_back(moved[1]);          // the first cube now drawn last, on top
  moved.erase(moved.begin() + 1);
  const Case cases[] = {
      {"changed", pulsed, {base[3].box, pulsed[3].box}},
      {"inserted", added, {{10, 10, 50, 50}}},
      {"removed", removed, {base[4].box}},
      {"reordered", swapped, {base[1].box}},
      {"raised", moved, {base[1].box}},
  };
  for (const Case& c : cases) {
    DirtyRegion region;
    Feed(region, base, kW, kH);
    const auto& rects = Feed(region, c.next, kW, kH);
    EXPECT_FALSE(region.Full()) << c.name;
    for (const PixelRect& box : c.mustCover) EXPECT_TRUE(Covered(rects, box)) << c.name;
    // Nothing far beyond the changed steps: at most the two cubes' worth of pixels around them.
    EXPECT_LE(Area(rects), 2 * 130 * 130) << c.name;
  }
}

TEST(DirtyRegionTest, BoxesOffScreenAreCutAndEmptyStepsCostNothing) {
  DirtyRegion region;
  Steps base = Frame();
  Feed(region, base, kW, kH);
  Steps next = base;
  // Reaches from -50 to 50 on both axes, which leaves 50 x 50 pixels on screen.
  next.push_back({7, {-50, -50, 100, 100}});
  next.push_back({8, {}});
  EXPECT_EQ(Feed(region, next, kW, kH), (std::vector<PixelRect>{{0, 0, 50, 50}}));
}

TEST(DirtyRegionTest, ManyChangesMergeIntoFewRectsOrTheWholeScreen) {
  DirtyRegion region;
  Steps base{{1, kScreen}};
  // Five rows of eight dots, 90 apart: i = 10 gives column 2, row 1, so the dot is at (180, 90).
  for (int i = 0; i < 40; ++i) base.push_back({10u + i, {(i % 8) * 90, (i / 8) * 90, 20, 20}});
  Feed(region, base, kW, kH);
  Steps next = base;
  for (int i = 1; i <= 40; ++i) next[i].digest += 1000;  // every dot changed, the background not
  const auto& rects = Feed(region, next, kW, kH);
  EXPECT_LE(rects.size(), 8u);
  for (int i = 1; i <= 40; ++i) EXPECT_TRUE(Covered(rects, base[i].box)) << i;
  // Rectangles that do not overlap mean no pixel is drawn twice.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j]));

  next[0].digest = 2;  // the background changed too: everything
  EXPECT_EQ(Feed(region, next, kW, kH), std::vector<PixelRect>{kScreen});
  EXPECT_TRUE(region.Full());
}

}  // namespace
}  // namespace platform::render
