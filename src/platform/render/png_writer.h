#pragma once
// Writes RGBA8 pictures as PNG with no library: zlib "stored" blocks (no compression),
// CRC-32 per chunk and Adler-32 over the image data. Screenshots only, so size does not matter.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"

namespace platform::render {

class PngWriter {
 public:
  static std::vector<uint8_t> Encode(const RgbaImage& image);
  // False (logged) when the file cannot be written or the picture is empty.
  static bool Write(const RgbaImage& image, const std::string& path);

  static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
  static uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
};

}  // namespace platform::render
