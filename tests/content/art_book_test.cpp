#include "content/art_book.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/render/stroke_font.h"

namespace content {
using platform::render::RgbaImage;
using platform::render::StrokeFont;

namespace {

int Visible(const RgbaImage& image) {
  int n = 0;
  for (size_t i = 3; i < image.Pixels().size(); i += 4) n += image.Pixels()[i] > 40;
  return n;
}

TEST(ArtBookTest, EveryPictureTheBoardAsksForExistsOnce) {
  std::vector<ArtPiece> art = ArtBook::BuildAll();
  std::set<std::string> names;
  for (const ArtPiece& piece : art) {
    EXPECT_TRUE(names.insert(piece.name).second) << "twice: " << piece.name;
    ASSERT_FALSE(piece.image.Empty()) << piece.name;
    EXPECT_GT(Visible(piece.image), 0) << piece.name;
    // Nine-slice borders leave a middle.
    EXPECT_LT(piece.border[0] + piece.border[2], piece.image.Width()) << piece.name;
    EXPECT_LT(piece.border[1] + piece.border[3], piece.image.Height()) << piece.name;
  }
  for (int n = 1; n <= ArtBook::kHighestNumber; ++n)
    EXPECT_TRUE(names.count("num_" + std::to_string(n))) << n;
  for (const char* name :
       {"num_+1",    "num_+2",      "num_+3", "num_-1",       "num_-2",     "num_-3",    "rect_bg", "tips",
        "coin",      "hammer",      "add2",   "dec1",         "icon_add2",  "icon_dec1", "heart",   "cash",
        "gift_card", "phone_piece", "panel",  "button_green", "background", "particle"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
  EXPECT_FALSE(names.count("num_0"));  // an emptied cell shows nothing
}

TEST(ArtBookTest, CubesCarryTheirNumber) {
  // Different numbers on the same colour slot differ only by their label.
  ArtPiece a = ArtBook::Cube("1"), b = ArtBook::Cube("16");
  EXPECT_NE(a.image.Pixels(), b.image.Pixels());
  EXPECT_FLOAT_EQ(a.pixelsPerUnit * ArtBook::kCubeUnits, static_cast<float>(ArtBook::kCubePixels));
  // The cube's corner is clear (rounded), its centre opaque.
  EXPECT_EQ(a.image.At(1, 1)[3], 0);
  EXPECT_EQ(a.image.At(80, 40)[3], 255);
  EXPECT_TRUE(StrokeFont::Covers("+-0123456789$x?"));
  EXPECT_FALSE(StrokeFont::Covers("A"));
}

}  // namespace
}  // namespace content
