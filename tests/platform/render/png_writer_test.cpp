/*
 * Encodes pictures with PngWriter and reads them back with a decoder written here, so a mistake in
 * the writer is not hidden by a matching one in a shared reader. Decode uses Big32 for the numbers
 * and Predict to undo the row filters; zlib does the checksums and unpacking. Painted and
 * ScreenLike supply the pictures, and the last test covers writing to disk and the logged
 * failures.
 */
#include "platform/render/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/test_env.h"

namespace platform::render {
namespace {

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  // PNG stores numbers with the highest byte first: 0, 0, 2, 208 gives 720. Widening before the
  // shift keeps a high first byte out of the sign bit of an int.
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The predictor of PNG filter `type` for one byte, from its left, upper and upper-left neighbours.
int Predict(int type, int a, int b, int c) {
  switch (type) {
    case 0: return 0;
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
      // Takes the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b =
      // 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins.
      int p = a + b - c;
      int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default: ADD_FAILURE() << "filter type " << type; return 0;
  }
}

// An independent reader: walks the chunks checking every CRC, inflates the image data with zlib and
// undoes each row's filter.
RgbaImage Decode(const std::vector<uint8_t>& png) {
  EXPECT_GE(png.size(), 8u);
  EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
  size_t at = 8;
  int width = 0, height = 0;
  std::vector<uint8_t> packed;
  bool ended = false;
  // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each.
  while (at + 12 <= png.size()) {
    uint32_t length = Big32(png, at);
    std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    // The checksum covers type and data but not the length field, hence the start at + 4 and the
    // size length + 4.
    EXPECT_EQ(Big32(png, at + 8 + length), crc32(0, png.data() + at + 4, length + 4)) << type;
    const uint8_t* data = png.data() + at + 8;
    if (type == "IHDR") {
      width = static_cast<int>(Big32(png, at + 8));
      height = static_cast<int>(Big32(png, at + 12));
      // Eight bits a channel and colour type 6, which is RGBA; the 4 bytes a pixel used below rest
      // on this.
      EXPECT_EQ(data[8], 8);
      EXPECT_EQ(data[9], 6);
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one zlib stream, so they are joined before unpacking.
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(at, png.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw(height * (stride + 1) + 1);  // one spare byte: a longer stream shows up
  // Goes in as the room available and comes back as the size really unpacked.
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), packed.size()), Z_OK);
  EXPECT_EQ(rawSize, height * (stride + 1));

  RgbaImage image(width, height);
  // Rows are read only if the size was right, so a failed unpacking ends in a reported mismatch
  // and not in misread rows.
  for (int y = 0; y < height && rawSize == height * (stride + 1); ++y) {
    int type = raw[y * (stride + 1)];
    const uint8_t* in = raw.data() + y * (stride + 1) + 1;
    uint8_t* out = image.At(0, y);
    const uint8_t* up = y > 0 ? image.At(0, y - 1) : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours come from the rows already restored, not from the filtered input. Left means 4
      // bytes back, the same channel of the previous pixel; outside the picture the value is 0.
      int a = i >= 4 ? out[i - 4] : 0;
      int b = up ? up[i] : 0;
      int c = up && i >= 4 ? up[i - 4] : 0;
      // The cast wraps at 256, as the filters require: 200 + 100 gives 44.
      out[i] = static_cast<uint8_t>(in[i] + Predict(type, a, b, c));
    }
  }
  return image;
}

RgbaImage Painted(int w, int h, const std::function<void(int x, int y, uint8_t* px)>& paint) {
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, image.At(x, y));
  return image;
}

// Something like a game screen: a vertical gradient behind a 5 x 5 board of tiles with soft rounded
// corners, crossed by a few thin light lines.
RgbaImage ScreenLike(int w, int h) {
  return Painted(w, h, [w, h](int x, int y, uint8_t* px) {
    float t = static_cast<float>(y) / static_cast<float>(h);
    float rgb[3] = {40 + 80 * t, 20 + 40 * t, 120 + 100 * t};
    // For 720 x 1334 this gives cells of 120, a left edge at 60 and a top at 444.
    const int cell = w / 6, left = cell / 2, top = h / 3;
    int col = (x - left) / cell, row = (y - top) / cell;
    // The first two checks are needed because integer division rounds towards zero: a pixel just
    // left of the board would also get column 0.
    if (x >= left && y >= top && col < 5 && row < 5) {
      // distance outside a rounded square inset in its cell, blended over one pixel
      float dx = std::abs(static_cast<float>((x - left) % cell) - cell / 2.0f) - cell * 0.3f;
      float dy = std::abs(static_cast<float>((y - top) % cell) - cell / 2.0f) - cell * 0.3f;
      // With cells of 120 the corner radius is 12 and the tile reaches 48 from its centre. cover
      // is 1 up to a distance of 11 from the corner's centre and falls to 0 at 12.
      float cover = std::clamp(cell * 0.1f - std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)), 0.0f, 1.0f);
      const float tile[3] = {90.0f + 30 * col, 200.0f - 25 * row, 90};
      for (int k = 0; k < 3; ++k) rgb[k] += (tile[k] - rgb[k]) * cover;
    }
    if (y % 97 == 0 || x == w / 2) rgb[0] = rgb[1] = rgb[2] = 250;
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(rgb[k]);
    px[3] = 255;
  });
}

TEST(PngWriterTest, PixelsSurviveEveryKindOfPicture) {
  struct Case {
    const char* name;
    RgbaImage image;
  } cases[] = {
      {"one pixel",
       Painted(1, 1, [](int, int, uint8_t* px) { px[0] = 9, px[1] = 200, px[2] = 3, px[3] = 77; })},
      {"noise", Painted(200, 150,
                        [](int x, int y, uint8_t* px) {
                          // The unsigned product wraps and its top byte is kept, so neighbouring
                          // bytes have little in common and filters gain little.
                          for (int k = 0; k < 4; ++k)
                            px[k] = static_cast<uint8_t>((x * 7919 + y * 104729 + k * 31) * 2654435761u >>
                                                         24);
                        })},
      {"horizontal ramp", Painted(300, 40,
                                  [](int x, int, uint8_t* px) {
                                    // The width of 300 is more than 256, so the ramp wraps once
                                    // and includes a hard step.
                                    px[0] = static_cast<uint8_t>(x), px[1] = static_cast<uint8_t>(255 - x),
                                    px[2] = 128, px[3] = 255;
                                  })},
      {"vertical ramp", Painted(40, 300,
                                [](int, int y, uint8_t* px) {
                                  px[0] = static_cast<uint8_t>(y),
                                  px[1] = px[2] = static_cast<uint8_t>(y / 2),
                                  px[3] = static_cast<uint8_t>(y);
                                })},
      {"diagonal", Painted(257, 129,
                           [](int x, int y, uint8_t* px) {
                             px[0] = static_cast<uint8_t>(x + y), px[1] = static_cast<uint8_t>(x * y),
                             px[2] = static_cast<uint8_t>(x ^ y);
                             px[3] = static_cast<uint8_t>(255 - (x + y) / 2);
                           })},
      {"screen", ScreenLike(360, 667)},
  };
  for (const auto& c : cases) {
    RgbaImage back = Decode(PngWriter::Encode(c.image));
    EXPECT_EQ(back.Width(), c.image.Width()) << c.name;
    EXPECT_EQ(back.Height(), c.image.Height()) << c.name;
    // Exact equality, alpha included: colours under low alpha must not be altered either.
    EXPECT_EQ(back.Pixels(), c.image.Pixels()) << c.name;
  }
}

TEST(PngWriterTest, AScreenIsWellUnderAMegabyte) {
  RgbaImage screen = ScreenLike(720, 1334);  // 3.8 MB of pixels
  std::vector<uint8_t> png = PngWriter::Encode(screen);
  // The pixels take 720 * 1334 * 4 = 3841920 bytes, so this asks for a packing of more than 38 to
  // 1.
  EXPECT_LT(png.size(), 100'000u);  // stored unpacked it would be 3.8 MB
  EXPECT_EQ(Decode(png).Pixels(), screen.Pixels());
}

class PngFileTest : public testsupport::QuietTest {};

TEST_F(PngFileTest, WritesAFileAndReportsFailures) {
  RgbaImage image(4, 4);
  std::string path = dataDir->File("shot.png");
  ASSERT_TRUE(PngWriter::Write(image, path));
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  // Also requires two encodings of the same picture to give the same bytes.
  EXPECT_EQ(bytes, PngWriter::Encode(image));

  // The directory does not exist, so the file cannot be created.
  EXPECT_FALSE(PngWriter::Write(image, dataDir->File("missing/dir/shot.png")));
  EXPECT_FALSE(PngWriter::Write(RgbaImage(), dataDir->File("empty.png")));
  // One line for each failed Write; the empty picture must not be logged twice. Encode on its own
  // then adds the third.
  EXPECT_EQ(log->Count("png:"), 2u);
  EXPECT_TRUE(PngWriter::Encode(RgbaImage()).empty());
  EXPECT_EQ(log->Count("png:"), 3u);
}

}  // namespace
}  // namespace platform::render
