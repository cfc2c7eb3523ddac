#include "platform/render/png_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "support/test_env.h"

namespace platform::render {
namespace {

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Walks the chunks, checks every CRC, and undoes the stored deflate blocks and the filters.
RgbaImage Decode(const std::vector<uint8_t>& png) {
  EXPECT_GE(png.size(), 8u);
  EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
  size_t at = 8;
  int width = 0, height = 0;
  std::vector<uint8_t> zlib;
  bool ended = false;
  while (at + 12 <= png.size()) {
    uint32_t length = Big32(png, at);
    std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    EXPECT_EQ(Big32(png, at + 8 + length), PngWriter::Crc32(png.data() + at + 4, length + 4)) << type;
    const uint8_t* data = png.data() + at + 8;
    if (type == "IHDR") {
      width = static_cast<int>(Big32(png, at + 8));
      height = static_cast<int>(Big32(png, at + 12));
      EXPECT_EQ(data[8], 8);
      EXPECT_EQ(data[9], 6);
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0);
  std::vector<uint8_t> raw;
  size_t z = 2;
  for (bool last = false; !last;) {
    last = zlib[z] & 1;
    EXPECT_EQ(zlib[z] & 6, 0);  // stored
    size_t len = zlib[z + 1] | (zlib[z + 2] << 8);
    size_t nlen = zlib[z + 3] | (zlib[z + 4] << 8);
    EXPECT_EQ(len ^ 0xffff, nlen);
    raw.insert(raw.end(), zlib.begin() + static_cast<long>(z + 5), zlib.begin() + static_cast<long>(z + 5 + len));
    z += 5 + len;
  }
  EXPECT_EQ(Big32(zlib, z), PngWriter::Adler32(raw.data(), raw.size()));
  RgbaImage image(width, height);
  size_t stride = static_cast<size_t>(width) * 4 + 1;
  EXPECT_EQ(raw.size(), stride * height);
  for (int y = 0; y < height; ++y) {
    EXPECT_EQ(raw[y * stride], 0);
    std::copy_n(raw.begin() + static_cast<long>(y * stride + 1), width * 4, image.At(0, y));
  }
  return image;
}

TEST(PngWriterTest, ChecksumsMatchTheirKnownValues) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  EXPECT_EQ(PngWriter::Crc32(bytes, text.size()), 0x414FA339u);
  EXPECT_EQ(PngWriter::Adler32(bytes, text.size()), 0x5BDC0FDAu);
  // Long input crosses the point where the Adler sums must be reduced.
  std::vector<uint8_t> ones(100000, 0xff);
  uint32_t a = 1, b = 0;
  for (uint8_t v : ones) a = (a + v) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(PngWriter::Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriterTest, PixelsSurviveEncodingAcrossSeveralDeflateBlocks) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 150}}) {  // 200x150 needs two blocks
    RgbaImage image(w, h);
    for (size_t i = 0; i < image.Pixels().size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(i * 7 + i / 5);
    RgbaImage back = Decode(PngWriter::Encode(image));
    EXPECT_EQ(back.Width(), w);
    EXPECT_EQ(back.Height(), h);
    EXPECT_EQ(back.Pixels(), image.Pixels());
  }
}

class PngFileTest : public testsupport::QuietTest {};

TEST_F(PngFileTest, WritesAFileAndReportsFailures) {
  RgbaImage image(4, 4);
  std::string path = dataDir->File("shot.png");
  ASSERT_TRUE(PngWriter::Write(image, path));
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(bytes, PngWriter::Encode(image));

  EXPECT_FALSE(PngWriter::Write(image, dataDir->File("missing/dir/shot.png")));
  EXPECT_FALSE(PngWriter::Write(RgbaImage(), dataDir->File("empty.png")));
  EXPECT_EQ(log->Count("png:"), 2u);
}

}  // namespace
}  // namespace platform::render
